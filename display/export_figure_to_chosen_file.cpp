#include "display/display.h"
#include "display/render.h"
#include "platform/backend.h"

namespace tav {
namespace {
// The endings export_figure writes, together and per format: the dialog lists only such files.
const char* const kPictureEndings =
    "Pictures (*.eps *.ps *.pdf *.svg *.png);;EPS (*.eps *.ps);;PDF (*.pdf);;SVG (*.svg);;PNG "
    "(*.png)";
}  // namespace

void export_figure_to_chosen_file(const Objects& g, Backend& ui, Handle figure) {
  const std::optional<FileChoice> choice =
      ui.save_file(kPictureEndings, "Export picture (EPS, PDF, SVG or PNG by the name's ending)");
  if (!choice) return;
  const std::string path = choice->path();  // used as typed: no ending added
  try {
    export_figure(g, figure, path);
  } catch (const Error& e) {
    ui.message(e.what());
  }
}

}  // namespace tav

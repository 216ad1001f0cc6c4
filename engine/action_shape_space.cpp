// The "ShapeSpace" action: the shape space of the current results in a window of its own, kept
// in step with the results by the Load, the run and Clear; its fields choose the components and
// the grids' magnification ("ShapeSpaceView") and its button exports it ("ExportShapeSpace").
#include <algorithm>
#include <optional>
#include <string>

#include "display/display.h"
#include "engine/controls.h"
#include "engine/engine.h"
#include "engine/point_query.h"
#include "engine/run_action.h"
#include "engine/sample_table.h"
#include "engine/session.h"
#include "formats/line_fields.h"
#include "platform/format.h"
#include "platform/parse.h"

namespace tav {
namespace {

constexpr int kShapeSpaceFigure = 3;

bool shape_space_open(Objects& g) {
  return g.valid(kShapeSpaceFigure) && g.type(kShapeSpaceFigure) == "figure";
}

// Why a shape space cannot be drawn, or nothing when it can.
std::optional<std::string> not_drawable(const ShapeSpace& space) {
  if (space.components.components() < 2)
    return "the shape space has fewer than two components with variance (the specimens do not "
           "differ enough in shape); there are no scores to plot";
  return std::nullopt;
}

// The shape space of the current results, keeping the components and magnification chosen
// before where the new one has them (the selection belongs to the results before).
ShownShapeSpace computed_shape_space(const Session& session) {
  ShownShapeSpace shown;
  shown.space = shape_space(session);
  if (const auto& before = session.state.shape_space_shown) {
    const Index m = shown.space.components.components();
    if (before->across <= m && before->up <= m)
      shown.across = before->across, shown.up = before->up;
    shown.sds = before->sds;
  }
  return shown;
}

Handle control(Objects& g, Handle figure, const char* style, const std::string& text, double left,
               double width, const Row& strip) {
  const Handle h = g.create("uicontrol", figure);
  g.set(h, "Style", Value(style));
  g.set(h, "Units", Value("pixels"));
  g.set(h, "String", Value(text));
  g.set(h, "Position", Value(row({strip(0) + left, strip(1), width, strip(3)})));
  return h;
}

Handle field(Objects& g, Handle figure, const char* tag, const std::string& text, double left,
             double width, const Row& strip, const char* tip) {
  const Handle h = control(g, figure, "edit", text, left, width, strip);
  g.set(h, "Tag", Value(tag));
  g.set(h, "Callback", action_callback("ShapeSpaceView"));
  g.set(h, "TooltipString", Value(tip));
  return h;
}

std::string number_text(double v) { return sprintf_m("%g", {Value(v)}); }

// The fields choosing what is drawn, and the export button, along the window's top.
void add_controls(Objects& g, Handle figure, const ShownShapeSpace& shown, const Row& strip) {
  control(g, figure, "text", "PC across", 0, 70, strip);
  field(g, figure, "ShapeSpaceAcross", number_text(double(shown.across)), 72, 40, strip,
        "The component whose scores run across, and whose grids are drawn");
  control(g, figure, "text", "PC up", 122, 45, strip);
  field(g, figure, "ShapeSpaceUp", number_text(double(shown.up)), 167, 40, strip,
        "The component whose scores run up");
  control(g, figure, "text", "Grids at ±", 217, 70, strip);
  field(g, figure, "ShapeSpaceSds", number_text(shown.sds), 289, 45, strip,
        "How many standard deviations along the component the grids' shapes lie: the "
        "magnification of the deformation");
  control(g, figure, "text", "sd", 338, 25, strip);
  const Handle exporter = control(g, figure, "pushbutton", "Export picture…", 375, 130, strip);
  g.set(exporter, "Tag", Value("ShapeSpaceExport"));
  g.set(exporter, "Callback", action_callback("ExportShapeSpace"));
  g.set(exporter, "TooltipString",
        Value("Write this window's panels as a picture: the name's ending picks the format, "
              ".eps, .ps, .pdf, .svg or .png"));
}

// A part laid out in pixels of a window of the size `layout` asks for, from now on laid out as
// the same share of its window, so that a resize scales the parts together instead of growing
// each by the whole change.
void keep_share_of_window(Objects& g, Handle h, const ShapeSpaceWindowLayout& layout) {
  const Row box = g.get(h, "Position").matrix();
  g.set(h, "Units", Value("normalized"));
  g.set(h, "Position",
        Value(row({box(0) / layout.width, box(1) / layout.height, box(2) / layout.width,
                   box(3) / layout.height})));
}

// The window's size when it opens: as the layout asks, or as much of it as the screen holds
// (the panels and the table then shrink with it).
Row fitted_to_screen(Objects& g, const ShapeSpaceWindowLayout& layout) {
  constexpr double kFrameW = 40, kFrameH = 100;  // the window's frame and the desktop's bars
  const Row screen = g.get(0, "ScreenSize").matrix();
  return row({std::min(layout.width, std::max(600.0, screen(2) - kFrameW)),
              std::min(layout.height, std::max(500.0, screen(3) - kFrameH))});
}

// Draws what the state's shape space shows afresh into its figure, which opens when it is not
// open (sized to the screen) and keeps the size the user gave it when it is; the figure current
// before stays current, so that the main window's actions draw where they did.
void draw_into_window(Session& session) {
  Objects& g = session.objects();
  const Handle before = g.has_current_figure() ? g.gcf() : -1;
  const bool opening = !shape_space_open(g);
  const Handle figure = g.figure(kShapeSpaceFigure);
  for (Handle child : g.children(figure)) g.remove(child);
  g.set(figure, "Name", Value("tavrel6: shape space"));
  g.set(figure, "Units", Value("pixels"));
  Row window = g.get(figure, "Position").matrix();  // the size the user gave an open window
  const ShownShapeSpace& shown = *session.state.shape_space_shown;
  const ShapeSpaceWindowLayout layout = draw_shape_space_window(session, shown, figure);
  const Handle table = add_sample_table(session, figure, shown.space, layout.table);
  // The panels and the table share a window the user resizes: each keeps its share of it. A
  // control's share is taken in the window's final size (the model keeps controls in pixels).
  for (Handle h : g.children(figure))
    if (g.type(h) == "axes") keep_share_of_window(g, h, layout);
  if (opening) window.tail(2) = fitted_to_screen(g, layout);
  g.set(figure, "Position", Value(window));
  keep_share_of_window(g, table, layout);
  Row strip = layout.controls;  // along the top
  strip(1) = window(3) - (layout.height - layout.controls(1));
  add_controls(g, figure, shown, strip);
  if (shown.selected > 0) select_specimen(session, shown.selected);
  if (before > 0 && before != figure && g.valid(before)) g.set_current_figure(before);
}

// The text of the field tagged `tag`, without the blanks around it.
std::string trimmed_text(Objects& g, const char* tag) {
  const std::vector<Handle> fields = g.find_by_tag(tag);
  return fields.empty() ? std::string() : trimmed(g.get(fields.front(), "String").text());
}

// The whole number in the field tagged `tag`, from 1 to `most`; raises Error naming the field.
Index component_in(Objects& g, const char* tag, const char* name, Index most) {
  const std::string text = trimmed_text(g, tag);
  const ParsedNumber n = parse_number_token(text);
  if (n.status != NumberRead::Ok || n.value != double(Index(n.value)) || n.value < 1 ||
      n.value > double(most))
    throw Error("The component " + std::string(name) + " must be a whole number from 1 to " +
                std::to_string(most) + ", the components with variance; " + shown_token(text) +
                " was not taken");
  return Index(n.value);
}

}  // namespace

void action_shape_space(Session& session) {
  if (session.state.sample.size() == 0)
    return tell_user(session, "Nothing to draw: the shape space needs a sample; load one first");
  ShownShapeSpace shown = computed_shape_space(session);
  if (const auto why = not_drawable(shown.space))
    return tell_user(session, "Nothing to draw: " + *why);
  session.state.shape_space_shown = std::move(shown);
  draw_into_window(session);
  session.objects().set_current_figure(kShapeSpaceFigure);
}

void action_shape_space_view(Session& session) {
  Objects& g = session.objects();
  if (!shape_space_open(g) || !session.state.shape_space_shown) return;
  ShownShapeSpace& shown = *session.state.shape_space_shown;
  const Index m = shown.space.components.components();
  try {
    const Index across = component_in(g, "ShapeSpaceAcross", "across", m);
    const Index up = component_in(g, "ShapeSpaceUp", "up", m);
    const std::string sds_text = trimmed_text(g, "ShapeSpaceSds");
    const ParsedNumber sds = parse_number_token(sds_text);
    if (sds.status != NumberRead::Ok || !(sds.value > 0))
      throw Error("The grids' standard deviations must be a number above 0; " +
                  shown_token(sds_text) + " was not taken");
    shown.across = across, shown.up = up, shown.sds = sds.value;
  } catch (const Error& e) {
    tell_user(session, e.what());
  }
  draw_into_window(session);  // the fields show what is drawn, a refused value put back
}

void action_export_shape_space(Session& session) {
  if (!shape_space_open(session.objects())) return;
  export_figure_to_chosen_file(session.objects(), session.ui(), kShapeSpaceFigure);
}

void follow_shape_space(Session& session) {
  Objects& g = session.objects();
  const bool loaded = session.state.sample.size() != 0;
  for (Handle h : g.find_by_tag("ShapeSpaceButton"))
    g.set(h, "Enable", Value(loaded ? "on" : "off"));
  if (!shape_space_open(g) || !loaded) {
    session.state.shape_space_shown.reset();
    if (shape_space_open(g)) g.remove(kShapeSpaceFigure);
    return;
  }
  ShownShapeSpace shown = computed_shape_space(session);
  if (not_drawable(shown.space)) {
    session.state.shape_space_shown.reset();
    g.remove(kShapeSpaceFigure);
    return;
  }
  session.state.shape_space_shown = std::move(shown);
  draw_into_window(session);
}

}  // namespace tav

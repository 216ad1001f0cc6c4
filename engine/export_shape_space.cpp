// The shape space as a picture written to a file.
#include "display/render.h"
#include "engine/engine.h"
#include "engine/export_figure_scope.h"
#include "engine/session.h"

namespace tav {

void export_shape_space(Session& session, const std::string& path, Index a, Index b, double sds) {
  const ShapeSpace s = shape_space(session);
  // The shape space must have components before the indices are checked against their count.
  require_components(s, "the picture of the shape space");
  const Index m = s.components.components();
  // Components are 1-based. With m = 3, only 1 to 3 pass; 0 or 4 is refused before anything is
  // drawn.
  if (a < 1 || b < 1 || a > m || b > m)
    throw Error("the shape space has " + std::to_string(m) +
                " principal components with variance; --pcs must name two of them (1 to " +
                std::to_string(m) + "); nothing was written");
  Objects& g = session.objects();
  // The drawing goes into the scope's figure, which lives until export_figure has written it.
  const ExportFigureScope scope(g);
  draw_shape_space(session, s, scope.figure(), a, b, sds);
  export_figure(g, scope.figure(), path);
}

}  // namespace tav

/*
 * Finds and describes the specimen whose score lies nearest the pointer in the shape-space scores
 * axes. Both queries go through shown_with_components, so they answer nothing unless a shape space
 * is shown and both chosen components fall within its score columns. nearest_score returns a
 * 1-based specimen, which describe_score then names through describe_specimen.
 */
#include "engine/score_query.h"

#include "engine/point_query.h"
#include "engine/session.h"
#include "platform/format.h"

namespace tav {
namespace {

// Scores are read to three significant digits beside the pointer: enough to tell specimens apart.
constexpr int kScoreDigits = 3;

std::string component_text(const ShownShapeSpace& shown, Index component, Index specimen) {
  return "PC" + std::to_string(component) + " " +
         g_text(shown.space.components.scores(specimen - 1, component - 1), kScoreDigits);
}

// The shape space shown, when it has the two components it is shown on.
const ShownShapeSpace* shown_with_components(const Session& session) {
  const std::optional<ShownShapeSpace>& shown = session.state.shape_space_shown;
  if (!shown) return nullptr;
  const Index m = shown->space.components.scores.cols();
  // With 2 score columns, across = 1 and up = 3 fails this test, so nothing is found or described.
  const bool have = shown->across >= 1 && shown->up >= 1 && shown->across <= m && shown->up <= m;
  return have ? &*shown : nullptr;
}

}  // namespace

std::optional<Index> nearest_score(const Session& session, double x, double y, double rx,
                                   double ry) {
  const ShownShapeSpace* shown = shown_with_components(session);
  if (!shown || !(rx > 0) || !(ry > 0)) return std::nullopt;
  const Matrix& scores = shown->space.components.scores;
  std::optional<Index> best;
  double best_d = 1;  // inside the ellipse only
  for (Index i = 0; i < scores.rows(); ++i) {
    const double dx = (scores(i, shown->across - 1) - x) / rx;
    const double dy = (scores(i, shown->up - 1) - y) / ry;
    const double d = dx * dx + dy * dy;
    // This is the same ellipse test as in the main axes: d ≤ 1 is inside, NaN is skipped, and the
    // first of equal distances is kept.
    if (!(d <= best_d) || (best && d == best_d)) continue;
    best_d = d;
    best = i + 1;
  }
  return best;
}

std::string describe_score(const Session& session, Index specimen) {
  const ShownShapeSpace* shown = shown_with_components(session);
  // Each array read below is checked against the specimen separately.
  if (!shown || specimen < 1 || specimen > shown->space.components.scores.rows() ||
      specimen > shown->space.distances.size() ||
      specimen > static_cast<Index>(shown->space.outliers.size()))
    return "";
  const ShapeSpace& s = shown->space;
  const size_t i = static_cast<size_t>(specimen - 1);
  return describe_specimen(session.state, specimen) + ": " +
         component_text(*shown, shown->across, specimen) + ", " +
         component_text(*shown, shown->up, specimen) + ", distance " +
         g_text(s.distances(specimen - 1), kScoreDigits) + (s.outliers[i] ? ", outlier" : "");
}

}  // namespace tav

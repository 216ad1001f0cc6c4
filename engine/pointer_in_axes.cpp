// The pointer's questions routed by the axes under it: the main axes answer about the point
// shown there, the shape-space scores about the score there.
#include "engine/point_query.h"
#include "engine/score_query.h"
#include "engine/session.h"

namespace tav {
namespace {

enum class Place { other, main_axes, scores };

Place place_of(const Objects& g, Handle axes) {
  if (!g.valid(axes)) return Place::other;
  const Value tag = g.get(axes, "Tag");
  if (tag == Value("MainAxes")) return Place::main_axes;
  if (tag == Value("ShapeSpaceScores")) return Place::scores;
  return Place::other;
}

}  // namespace

std::string describe_in_axes(const Session& session, Handle axes, double x, double y, double rx,
                             double ry) {
  switch (place_of(session.runtime.objects, axes)) {
    case Place::main_axes: return describe_shown_point(session, x, y, rx, ry);
    case Place::scores: {
      const std::optional<Index> specimen = nearest_score(session, x, y, rx, ry);
      return specimen ? describe_score(session, *specimen) : "";
    }
    case Place::other: break;
  }
  return "";
}

void select_in_axes(Session& session, Handle axes, double x, double y, double rx, double ry) {
  switch (place_of(session.objects(), axes)) {
    case Place::main_axes: return highlight_shown_point(session, x, y, rx, ry);
    case Place::scores:
      return select_specimen(session, nearest_score(session, x, y, rx, ry).value_or(0));
    case Place::other: break;
  }
}

}  // namespace tav

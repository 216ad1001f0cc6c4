/*
 * Answers the pointer's questions about the main axes from the engine state, not from drawn
 * objects, and draws the selection highlight. nearest_shown_point searches the matrix that
 * shown_matrix picks for the current view, and describe_point and describe_specimen turn a hit
 * into text. select_specimen spreads a choice to every view: the main-axes highlight,
 * shape_space_shown, the ringed scores and the specimen tables. Every highlight carries
 * kHighlightTag, which is how remove_highlight finds the earlier one.
 */
#include "engine/point_query.h"

#include <cmath>

#include "engine/sample.h"
#include "engine/session.h"
#include "platform/shown_name.h"

namespace tav {
namespace {

// remove_highlight deletes only children that carry this tag, so the axes' other objects stay.
const char* const kHighlightTag = "SpecimenHighlight";
const Row kHighlightColor = row({0.9, 0.1, 0.1});
constexpr double kHighlightWidthPt = 1.5, kHighlightMarkerPt = 8;

// The configurations drawn in the main axes, one per row, read where they are kept: the
// pointer's every move asks, and a sample can be large.
using ShownRows = Eigen::Map<const Matrix>;
// Returns an Eigen::Map view, not a copy, so it is valid only while the state is unchanged. The
// plain consensus is one row, and Shown::nothing gives a 0×0 view in which nothing is found.
ShownRows shown_matrix(const EngineState& s) {
  switch (s.shown) {
    case EngineState::Shown::sample: return {s.sample.data(), s.sample.rows(), s.sample.cols()};
    case EngineState::Shown::consensus:
      return {s.reference.data(), s.reference.rows(), s.reference.cols()};
    case EngineState::Shown::plain_consensus:
      return {s.plain_consensus.data(), 1, s.plain_consensus.size()};
    case EngineState::Shown::nothing: break;
  }
  return {nullptr, 0, 0};
}

int kind_of(const EngineState& s, int point) {
  // Gives -1 when no curve protocol is loaded, so no point counts as a helper then.
  if (!s.protocol.has_curves || static_cast<size_t>(point) > s.protocol.kinds.size()) return -1;
  return static_cast<int>(s.protocol.kind_of(point));
}

void remove_highlight(Objects& g, Handle ax) {
  for (Handle c : g.children(ax))
    if (g.get(c, "Tag") == Value(kHighlightTag)) g.remove(c);
}

Handle draw(Objects& g, Handle ax, const Row& x, const Row& y, const std::string& spec) {
  const Handle h = g.line(ax, x, y, spec);
  g.set(h, "Color", Value(kHighlightColor));
  g.set(h, "Tag", Value(kHighlightTag));
  return h;
}

// The axes the sample is drawn in, whichever figure is current.
Handle main_axes(Objects& g) {
  const std::vector<Handle> tagged = g.find_by_tag("MainAxes");
  return tagged.empty() ? g.gca() : tagged.front();
}

// The polyline through the given points of configuration row r, back to the first if closed.
void outline(Objects& g, Handle ax, const Row& r, const std::vector<int>& points, bool closed) {
  if (points.size() < 2) return;
  // A closed outline gets one extra vertex: four members give n = 5, and the modulo maps t = 4
  // back to points[0].
  const Index n = static_cast<Index>(points.size()) + (closed ? 1 : 0);
  Row x(n), y(n);
  for (Index t = 0; t < n; ++t) {
    const int p = points[static_cast<size_t>(t) % points.size()];
    // Points are 1-based: point 3 reads x from column 4 and y from column 5.
    x(t) = r(2 * p - 2), y(t) = r(2 * p - 1);
  }
  g.set(draw(g, ax, x, y, "r-"), "LineWidth", Value(kHighlightWidthPt));
}

}  // namespace

std::optional<ShownPoint> nearest_shown_point(const EngineState& s, double x, double y, double rx,
                                              double ry) {
  const ShownRows m = shown_matrix(s);
  const Index k = points_of(m);
  // A radius that is zero, negative or NaN fails this test, and no point is returned.
  if (!(rx > 0) || !(ry > 0)) return std::nullopt;
  std::optional<ShownPoint> best;
  // d is the squared distance in radius units, so d ≤ 1 lies inside or on the ellipse: rx = 2, ry
  // = 1 and an offset of (1, 0.5) give d = 0.5.
  double best_d = 1;  // inside the ellipse only
  const bool skip_helpers = s.helpers_hidden;
  for (Index i = 0; i < m.rows(); ++i)
    for (Index j = 0; j < k; ++j) {
      if (skip_helpers && kind_of(s, static_cast<int>(j + 1)) == 2) continue;  // not drawn
      const double dx = (m(i, 2 * j) - x) / rx, dy = (m(i, 2 * j + 1) - y) / ry;
      const double d = dx * dx + dy * dy;
      // NaN distances fail the test. Ties with the current best are skipped, so the earliest row
      // wins, and within it the earliest point.
      if (!(d <= best_d) || (best && d == best_d)) continue;
      best_d = d;
      const bool sample = s.shown == EngineState::Shown::sample;
      // Consensus views report specimen 0, which describe_point and select_specimen read as no
      // specimen.
      best = ShownPoint{sample ? i + 1 : 0, static_cast<int>(j + 1),
                        kind_of(s, static_cast<int>(j + 1)), m(i, 2 * j), m(i, 2 * j + 1)};
    }
  return best;
}

std::string describe_point(const EngineState& s, const ShownPoint& p) {
  static const char* const kinds[] = {"landmark", "semi-landmark", "helper"};
  std::string text = "point " + std::to_string(p.point);
  if (p.kind >= 0 && p.kind <= 2) text += std::string(", ") + kinds[p.kind];
  if (p.specimen == 0) {
    const EngineState::Shown shown = s.shown;
    return text +
           (shown == EngineState::Shown::plain_consensus ? ", plain consensus" : ", consensus");
  }
  return text + ", " + describe_specimen(s, p.specimen);
}

std::string describe_specimen(const EngineState& s, Index specimen) {
  const std::string text = "specimen " + std::to_string(specimen);
  if (s.loaded.ids.empty())
    return text + " (line " + std::to_string(specimen) + " of " + s.loaded.file + ")";
  const size_t i = static_cast<size_t>(specimen - 1);
  // An out-of-range specimen or an empty ID leaves off the ID part.
  const std::string id = specimen >= 1 && i < s.loaded.ids.size() ? s.loaded.ids[i] : "";
  return text + " of " + s.loaded.file + (id.empty() ? "" : " (ID=" + shown_name(id) + ")");
}

void highlight_specimen(Session& session, Index specimen) {
  Objects& g = session.objects();
  const Handle ax = main_axes(g);
  // The old highlight is removed before the checks, so 0 or a consensus view still clears it.
  remove_highlight(g, ax);
  const EngineState& s = session.state;
  if (specimen < 1 || s.shown != EngineState::Shown::sample || specimen > s.sample.rows()) return;
  const Row r = s.sample.row(specimen - 1);
  const Index k = points_of(s.sample);
  if (s.protocol.has_curves) {
    // Negative codes are closed curves, positive codes are open ones, and 0 is no curve. With
    // numfull = -2 and numopen = 3, the codes -2, -1, 1, 2 and 3 are tried, each only if has_code
    // holds.
    for (int j = s.protocol.curves.numfull; j <= s.protocol.curves.numopen; ++j) {
      if (j == 0 || !s.protocol.curves.has_code(j)) continue;
      std::vector<int> members;
      // Members outside 1..k are dropped so that outline stays within the row.
      for (const int p : s.protocol.curves.members_of(j))
        if (p >= 1 && p <= k) members.push_back(p);
      outline(g, ax, r, members, j < 0);
    }
  } else {
    std::vector<int> all(static_cast<size_t>(k));
    for (Index p = 0; p < k; ++p) all[static_cast<size_t>(p)] = static_cast<int>(p + 1);
    outline(g, ax, r, all, false);
  }
  Row xs(k), ys(k);
  for (Index p = 0; p < k; ++p) xs(p) = r(2 * p), ys(p) = r(2 * p + 1);
  g.set(draw(g, ax, xs, ys, "ro"), "MarkerSize", Value(kHighlightMarkerPt));
}

std::string describe_shown_point(const Session& session, double x, double y, double rx, double ry) {
  const std::optional<ShownPoint> p = nearest_shown_point(session.state, x, y, rx, ry);
  return p ? describe_point(session.state, *p) : "";
}

void highlight_shown_point(Session& session, double x, double y, double rx, double ry) {
  const std::optional<ShownPoint> p = nearest_shown_point(session.state, x, y, rx, ry);
  // When no point lies within the radii, specimen 0 is selected, which clears the selection in
  // every view.
  select_specimen(session, p ? p->specimen : 0);
}

void select_specimen(Session& session, Index specimen) {
  highlight_specimen(session, specimen);
  Objects& g = session.objects();
  auto& shown = session.state.shape_space_shown;
  if (shown) shown->selected = specimen;
  for (Handle ax : g.find_by_tag("ShapeSpaceScores")) {
    remove_highlight(g, ax);
    if (!shown || specimen < 1 || specimen > shown->space.components.scores.rows()) continue;
    const Matrix& scores = shown->space.components.scores;
    // across and up are 1-based: specimen 7 on PC1 against PC2 reads scores(6, 0) and scores(6,
    // 1).
    const double x = scores(specimen - 1, shown->across - 1);
    const double y = scores(specimen - 1, shown->up - 1);
    g.set(draw(g, ax, row({x}), row({y}), "ro"), "MarkerSize", Value(2 * kHighlightMarkerPt));
  }
  for (Handle table : g.find_by_tag("SpecimenTable"))
    g.set(table, "Value", Value(static_cast<double>(specimen)));
}

}  // namespace tav

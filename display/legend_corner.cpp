#include "display/legend_corner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tav {
namespace {

bool inside(const PageBox& b, double x, double y) {
  return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

// Whether the segment from (x0, y0) to (x1, y1) meets the box (Liang and Barsky's clipping).
bool segment_meets(const PageBox& b, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - b.left, b.right - x0, y0 - b.top, b.bottom - y0};
  double enter = 0, leave = 1;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;  // parallel to this side and beyond it
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
    if (enter > leave) return false;
  }
  return true;
}

std::string text_of(const Value& v) { return v.is_text() ? v.text() : std::string(); }

// The box grown on every side by how far a line's markers reach from their points (half a
// marker and a pixel of edge; sizes in points, 96 pixels to 72 points): a marker whose centre
// lies just outside the box still shows under it.
PageBox reached_by_markers(const Objects& g, Handle line, const PageBox& b) {
  const Value size = g.get(line, Prop::markersize);
  const double points = size.is_matrix() && size.matrix().size() == 1 ? size.scalar() : 6;
  const double reach = 0.6 * points * 96.0 / 72.0 + 1;
  return {b.left - reach, b.top - reach, b.right + reach, b.bottom + reach};
}

}  // namespace

Index drawing_in_box(const Objects& g, Handle axes, const PageMap& map, const PageBox& box,
                     Index enough) {
  Index found = 0;
  for (Handle h : g.children(axes)) {
    if (g.kind(h) != ObjectType::line) continue;
    const std::span<const double> xs = g.numbers(h, Prop::xdata), ys = g.numbers(h, Prop::ydata);
    const size_t n = std::min(xs.size(), ys.size());
    const bool marked = text_of(g.get(h, Prop::marker)).size() == 1;
    const bool joined = text_of(g.get(h, Prop::linestyle)) != "none";
    const PageBox marker_box = marked ? reached_by_markers(g, h, box) : box;
    bool after_point = false;  // the point before is finite: a segment joins it to this one
    double px = 0, py = 0;
    for (size_t i = 0; i < n && found < enough; ++i) {
      const double x = map.ox + map.sx * xs[i], y = map.oy + map.sy * ys[i];
      if (!std::isfinite(x) || !std::isfinite(y)) {
        after_point = false;
        continue;
      }
      if (marked && inside(marker_box, x, y))
        ++found;
      else if (joined && after_point && segment_meets(box, px, py, x, y))
        ++found;
      px = x, py = y, after_point = true;
    }
  }
  return found;
}

size_t emptiest_box(const Objects& g, Handle axes, const PageMap& map,
                    const std::array<PageBox, 4>& boxes) {
  size_t best = 0;
  Index least = std::numeric_limits<Index>::max();
  for (size_t i = 0; i < boxes.size() && least > 0; ++i) {
    const Index found = drawing_in_box(g, axes, map, boxes[i], least);
    if (found < least) least = found, best = i;
  }
  return best;
}

}  // namespace tav

#pragma once
// Where a legend goes: the corner of the axes where its box hides the least of the drawing.
#include <array>

#include "platform/objects.h"

namespace tav {

// A box on the page in pixels, y growing downwards.
struct PageBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The map from data units to the page: page x = ox + sx * x, page y = oy + sy * y.
struct PageMap {
  double sx = 1, ox = 0, sy = 1, oy = 0;
};

// How much of the axes' drawing lies in `box`: the marked points whose markers reach into it
// and the line segments that pass through it. Counting stops at `enough`, as a caller
// comparing boxes needs no more.
Index drawing_in_box(const Objects& g, Handle axes, const PageMap& map, const PageBox& box,
                     Index enough);

// Of the candidate boxes, the first that holds the least of the axes' drawing (the first when
// each is as full as the others).
size_t emptiest_box(const Objects& g, Handle axes, const PageMap& map,
                    const std::array<PageBox, 4>& boxes);

}  // namespace tav

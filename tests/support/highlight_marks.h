#pragma once
// What a selection draws over an axes, as the tests of the pointer read it.
#include <vector>

#include "platform/matrix.h"
#include "platform/objects.h"

namespace tav::test {

// The x data of the lines tagged "SpecimenHighlight" among the axes' children, in drawing order
// (in the main axes the outlines, then the ringed points; among the scores, the ring).
inline std::vector<Matrix> highlight_marks(const Objects& g, Handle ax) {
  std::vector<Matrix> xs;
  for (Handle c : g.children(ax))
    if (g.get(c, "Tag") == Value("SpecimenHighlight")) xs.push_back(g.get(c, "XData").matrix());
  return xs;
}

}  // namespace tav::test

#include "formats/tps.h"

namespace tav {

Matrix suggest_protocol(const TpsLayout& layout) {
  Matrix p(layout.points(), 4);
  Index row = 0, point = 0;
  auto add = [&](double code, double type) {
    p.row(row++) << code, 0, static_cast<double>(++point), type;
  };
  for (Index j = 0; j < layout.landmarks; ++j) add(0, 0);
  // Curve codes run 1, 2, ... without a gap: a block of no points gets no code of its own.
  double code = 0;
  for (const Index points : layout.curve_points) {
    if (points > 0) ++code;
    for (Index j = 0; j < points; ++j) add(code, 1);
  }
  return p;
}

}  // namespace tav

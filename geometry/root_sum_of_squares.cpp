#include <cmath>

#include "geometry/geometry.h"

namespace tav {
namespace {

// A plain sum of squares between these bounds lost nothing to underflow (every square that
// fell below the smallest normal double is below 1e-34 of the sum) and cannot have overflowed.
constexpr double kSmallestPlainSum = 1e-290, kLargestPlainSum = 1e290;
// Coordinates whose largest magnitude lies between these give plain sums between those.
constexpr double kSmallestPlainValue = 0x1p-480, kLargestPlainValue = 0x1p470;

}  // namespace

bool plain_sum_of_squares_holds(double sum) {
  return sum >= kSmallestPlainSum && sum <= kLargestPlainSum;
}

double scaled_root_sum_of_squares(const Eigen::Ref<const Eigen::VectorXd>& v) {
  const double largest = v.size() ? v.cwiseAbs().maxCoeff() : 0.0;
  if (!(largest > 0) || !std::isfinite(largest)) return largest;
  return largest * (v / largest).norm();
}

std::optional<Matrix> rows_scaled_to_ordinary_size(const Matrix& x, Index k) {
  std::optional<Matrix> scaled;
  for (Index i = 0; i < x.rows(); ++i) {
    const double largest = x.row(i).head(2 * k).cwiseAbs().maxCoeff();
    if (!(largest > 0) || !std::isfinite(largest) ||
        (largest >= kSmallestPlainValue && largest <= kLargestPlainValue))
      continue;
    if (!scaled) scaled = x;
    int exponent = 0;
    std::frexp(largest, &exponent);
    scaled->row(i).head(2 * k) =
        scaled->row(i).head(2 * k).unaryExpr([&](double v) { return std::ldexp(v, -exponent); });
  }
  return scaled;
}

}  // namespace tav

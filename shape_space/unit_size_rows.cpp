#include <cmath>
#include <string>

#include "geometry/geometry.h"
#include "platform/progress.h"
#include "shape_space/shape_space.h"

namespace tav {

// Column by column, as the matrix is stored, so that every pass runs down contiguous values;
// each configuration's sums are taken point by point in order, as a row-by-row pass would.
Matrix unit_size_rows(const Matrix& x, Index k) {
  if (x.cols() < 2 * k)
    throw Error("shape space: rows of " + std::to_string(x.cols()) + " values cannot hold " +
                std::to_string(k) + " points");
  const Index n = x.rows();
  Eigen::VectorXd cx = Eigen::VectorXd::Zero(n), cy = Eigen::VectorXd::Zero(n);
  for (Index p = 0; p < k; ++p) cx += x.col(2 * p), cy += x.col(2 * p + 1);
  cx /= static_cast<double>(k), cy /= static_cast<double>(k);
  Matrix y(n, 2 * k);
  Eigen::VectorXd size2 = Eigen::VectorXd::Zero(n);
  for (Index p = 0; p < k; ++p) {
    y.col(2 * p) = x.col(2 * p) - cx;
    y.col(2 * p + 1) = x.col(2 * p + 1) - cy;
    size2 += y.col(2 * p).cwiseAbs2() + y.col(2 * p + 1).cwiseAbs2();
  }
  Eigen::VectorXd size = size2.cwiseSqrt();
  for (Index i = 0; i < n; ++i) {
    progress_tick();
    if (!plain_sum_of_squares_holds(size2(i)))
      size(i) = scaled_root_sum_of_squares(y.row(i).transpose());
    if (!(size(i) > 0) || !std::isfinite(size(i)))
      throw Error("shape space: the points of configuration " + std::to_string(i + 1) +
                  " all coincide (or are not numbers); it has no shape");
  }
  y.array().colwise() /= size.array();
  return y;
}

}  // namespace tav

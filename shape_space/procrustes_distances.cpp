#include "shape_space/shape_space.h"

namespace tav {

Eigen::VectorXd procrustes_distances(const Matrix& x, const Row& mu) {
  // Column by column, as the matrix is stored, each row's squares summed point by point.
  Eigen::VectorXd sum = Eigen::VectorXd::Zero(x.rows());
  for (Index j = 0; j < mu.size(); ++j) sum += (x.col(j).array() - mu(j)).square().matrix();
  return sum.cwiseSqrt();
}

}  // namespace tav

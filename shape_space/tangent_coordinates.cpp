#include "shape_space/shape_space.h"

namespace tav {

// The projection removes each configuration's component along mu and puts mu back, so that
// the shape variables lie in the plane that touches the shape space at mu.
Matrix tangent_coordinates(const Matrix& x, const Row& mu) {
  const Eigen::VectorXd along = x * mu.transpose();
  Matrix t(x.rows(), x.cols());
  for (Index j = 0; j < x.cols(); ++j) t.col(j) = (x.col(j) - along * mu(j)).array() + mu(j);
  return t;
}

}  // namespace tav

#include "geometry/geometry.h"
#include "platform/progress.h"
#include "shape_space/shape_space.h"

namespace tav {

// In complex numbers the similarity is z -> c (z - from's centroid) + to's centroid, and the
// least-squares c is sum(conj(f) t) / sum(|f|²) over the listed points, both centred. Written
// out in real parts column by column, so that the whole sample is carried at once down
// contiguous values.
Matrix carried_onto(const Matrix& from, const Matrix& to, const std::vector<Index>& points) {
  const Index n = from.rows(), k = from.cols() / 2;
  // The fit is the same for a configuration of any size: tiny or huge ones are carried from
  // their copies of ordinary size, whose squares stay in the double's range.
  if (std::optional<Matrix> ordinary = rows_scaled_to_ordinary_size(from, k))
    return carried_onto(*ordinary, to, points);
  using Column = Eigen::VectorXd;
  Column fx0 = Column::Zero(n), fy0 = Column::Zero(n), tx0 = Column::Zero(n), ty0 = Column::Zero(n);
  for (const Index p : points) {
    fx0 += from.col(2 * p), fy0 += from.col(2 * p + 1);
    tx0 += to.col(2 * p), ty0 += to.col(2 * p + 1);
  }
  const double count = static_cast<double>(points.size());
  fx0 /= count, fy0 /= count, tx0 /= count, ty0 /= count;
  Column re = Column::Zero(n), im = Column::Zero(n), norm = Column::Zero(n);
  for (const Index p : points) {
    const Column fx = from.col(2 * p) - fx0, fy = from.col(2 * p + 1) - fy0;
    const Column tx = to.col(2 * p) - tx0, ty = to.col(2 * p + 1) - ty0;
    re.array() += fx.array() * tx.array() + fy.array() * ty.array();
    im.array() += fx.array() * ty.array() - fy.array() * tx.array();
    norm.array() += fx.array() * fx.array() + fy.array() * fy.array();
  }
  const Column cr = (norm.array() > 0).select(re.array() / norm.array(), 1.0);
  const Column ci = (norm.array() > 0).select(im.array() / norm.array(), 0.0);
  Matrix carried(n, 2 * k);
  for (Index p = 0; p < k; ++p) {
    progress_tick();  // a large sample takes a while: the window stays alive
    const Column fx = from.col(2 * p) - fx0, fy = from.col(2 * p + 1) - fy0;
    carried.col(2 * p) = (cr.array() * fx.array() - ci.array() * fy.array()) + tx0.array();
    carried.col(2 * p + 1) = (cr.array() * fy.array() + ci.array() * fx.array()) + ty0.array();
  }
  return carried;
}

}  // namespace tav

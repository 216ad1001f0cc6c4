#pragma once
// Loads a symmetric matrix into a small Cholesky system, lower triangle only, as the slides do.
#include "platform/matrix.h"
#include "sliding/cholesky.h"

namespace tav::test {

inline void load_lower(SmallCholesky& c, const Matrix& a) {
  c.resize(a.rows());
  for (Index j = 0; j < a.cols(); ++j)
    for (Index i = j; i < a.rows(); ++i) c.lower(i, j) = a(i, j);
}

}  // namespace tav::test

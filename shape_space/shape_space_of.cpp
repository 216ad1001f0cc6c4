/*
 * Builds the shape space of a superimposed sample. The consensus and the specimens are each
 * brought to unit centroid size over the same k points. Their tangent coordinates feed the
 * principal components, and their distances to the consensus feed the outlier fence.
 * require_components turns an empty set of components into an error that names the output.
 */
#include <string>

#include "shape_space/shape_space.h"

namespace tav {

ShapeSpace shape_space_of(const Matrix& superimposed, const Row& consensus) {
  // Integer division lets a trailing value pass: 7 columns give k = 3, as 6 do.
  const Index k = superimposed.cols() / 2;
  if (consensus.size() < 2 * k)
    throw Error("shape space: the consensus has " + std::to_string(consensus.size() / 2) +
                " points and the sample " + std::to_string(k));
  ShapeSpace s;
  s.consensus = unit_size_rows(consensus, k).row(0);
  s.configurations = unit_size_rows(superimposed, k);
  // The tangent space at a shape of k points has 2k - 4 dimensions: position (2), size and
  // orientation are gone.
  s.components = principal_components(tangent_coordinates(s.configurations, s.consensus),
                                      std::max<Index>(2 * k - 4, 0), rounding_variance(k));
  s.distances = procrustes_distances(s.configurations, s.consensus);
  s.fence = upper_fence(s.distances);
  s.outliers.resize(static_cast<size_t>(s.distances.size()));
  // A specimen must pass the fence and also lie above rounding, so copies of one shape, whose
  // fence is near 0, flag none.
  for (Index i = 0; i < s.distances.size(); ++i)
    s.outliers[static_cast<size_t>(i)] =
        s.distances(i) > s.fence.fence && s.distances(i) * s.distances(i) > rounding_variance(k);
  return s;
}

void require_components(const ShapeSpace& space, const std::string& output) {
  if (space.components.components() > 0) return;
  // The reason is chosen by the specimen count: fewer than two rows means one specimen, otherwise
  // one shape.
  const std::string why =
      space.configurations.rows() < 2
          ? "a sample of one specimen has no shape variation"
          : "the sample has no shape variation (its specimens are one shape, turned, scaled or "
            "moved)";
  throw Error(why + ", so it has no principal components, which " + output +
              " needs; nothing was written");
}

}  // namespace tav

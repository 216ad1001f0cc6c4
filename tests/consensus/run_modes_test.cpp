// What every run mode owes a researcher: the same answer whatever the orientation of the
// input, landmarks that keep their own shape, a curve running straight up that slides, and a
// consensus that is the mean of the saved sample.
#include <complex>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

#include "consensus/consensus.h"
#include "consensus/sample_fixture.h"
#include "consensus/varied_samples.h"
#include "geometry/geometry.h"
#include "support/test_support.h"

namespace tav {
namespace {

using Points = std::vector<std::complex<double>>;

Points points_of(const Eigen::Ref<const Row>& row, const std::vector<int>& which) {
  Points z;
  for (const int p : which) z.emplace_back(row(2 * p - 2), row(2 * p - 1));
  return z;
}

// Procrustes distance of two configurations: both centred and scaled to unit centroid size,
// b turned onto a; the norm of what is left, computed from the differences themselves so that
// it stays exact far below 1e-8.
double procrustes_distance(Points a, Points b) {
  for (Points* z : {&a, &b}) {
    std::complex<double> c;
    for (const auto& v : *z) c += v;
    c /= double(z->size());
    double size = 0;
    for (auto& v : *z) v -= c, size += std::norm(v);
    for (auto& v : *z) v /= std::sqrt(size);
  }
  std::complex<double> dot;
  for (std::size_t i = 0; i < a.size(); ++i) dot += std::conj(b[i]) * a[i];
  const std::complex<double> turn = dot / std::abs(dot);
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += std::norm(a[i] - turn * b[i]);
  return std::sqrt(sum);
}

std::vector<int> all_points(Index k) {
  std::vector<int> v;
  for (int p = 1; p <= k; ++p) v.push_back(p);
  return v;
}

// The fixture: landmarks 1-4 on the outline and point 7, a landmark listed inside the closed
// curve -1 round the eye; open curves 1 and 2 along the outline end on landmarks typed 0 in
// their own rows. A noisy sample, every specimen turned, scaled and shifted differently.
CurveProtocol listed_landmarks_protocol() {
  CurveProtocol p = test::design().protocol;
  p.members[1] = {1, 2, 3, 4, 7};
  p.types[1] = {0, 0, 0, 0, 0};
  p.types[0][2] = 0;  // point 7 in curve -1
  return p;
}
const std::vector<int> kLandmarks = {1, 2, 3, 4, 7};

Matrix sample() { return test::sample(test::design(), 14, 0.03, 29); }

Matrix turned(const Matrix& x, double degrees) {
  const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  Matrix out = x;
  for (Index i = 0; i < x.rows(); ++i)
    for (Index p = 0; 2 * p + 1 < x.cols(); ++p) {
      out(i, 2 * p) = c * x(i, 2 * p) - s * x(i, 2 * p + 1);
      out(i, 2 * p + 1) = s * x(i, 2 * p) + c * x(i, 2 * p + 1);
    }
  return out;
}

// A run mode as the engine runs it: the routine, then (sliding modes) the sample fitted onto
// the consensus once more (onto the user's reference, or with the consensus to a fixed point). The
// user reference is the plain consensus of the unturned sample, turned with the sample it is used
// with.
struct Mode {
  const char* name;
  std::function<Consensus(const Matrix& x, const CurveProtocol& p, const Row& reference)> run;
};

class Silent : public IterationObserver {};

Consensus fitted(Consensus c) { return refit_to_mean(c); }
Consensus fitted_onto_reference(Consensus c) {
  c.xpt = fit_onto(c.xpt, c.y);
  return c;
}

const Mode kModes[] = {
    {"plain", [](const Matrix& x, const CurveProtocol&, const Row&) { return plain_consensus(x); }},
    {"distance", [](const Matrix& x, const CurveProtocol& p,
                    const Row&) { return fitted(distance_consensus(x, p)); }},
    {"distance_onto_reference",
     [](const Matrix& x, const CurveProtocol& p, const Row& r) {
       return fitted_onto_reference(distance_consensus_onto(x, p, r));
     }},
    {"bending_one_pass", [](const Matrix& x, const CurveProtocol& p,
                            const Row&) { return fitted(bending_consensus(x, p)); }},
    {"bending_iterated",
     [](const Matrix& x, const CurveProtocol& p, const Row&) {
       Silent quiet;
       return fitted(iterated_bending_consensus(distance_consensus(x, p).xpt, p, quiet));
     }},
};

Row reference_for(const Matrix& x, double degrees) {
  const Row plain = plain_consensus(x).y;
  return turned(Matrix(plain), degrees).row(0);
}

class RunMode : public ::testing::TestWithParam<Mode> {};

TEST_P(RunMode, TurningTheInputGivesTheSameConsensusAndSample) {
  const Matrix x = sample();
  const CurveProtocol p = listed_landmarks_protocol();
  const Consensus base = GetParam().run(x, p, reference_for(x, 0));
  const std::vector<int> all = all_points((x.cols() - 1) / 2);
  for (const double degrees : {30.0, 90.0, 137.0}) {
    const Consensus c = GetParam().run(turned(x, degrees), p, reference_for(x, degrees));
    EXPECT_LT(procrustes_distance(points_of(c.y, all), points_of(base.y, all)), 1e-9)
        << degrees << " degrees";
    for (Index i = 0; i < x.rows(); ++i)
      EXPECT_LT(procrustes_distance(points_of(c.xpt.row(i), all), points_of(base.xpt.row(i), all)),
                1e-9)
          << degrees << " degrees, specimen " << i + 1;
  }
}

// Coordinates whose squares fall below the smallest normal double (near 1e-161 and smaller) are
// superimposed as if they were of ordinary size. Compared in the scale-free way, after the
// largest coordinate is taken to 1. (The reference of a run onto it is used at the size given.)
TEST_P(RunMode, TinyCoordinatesGiveTheSameConsensusAndSample) {
  const Matrix x = sample();
  const CurveProtocol p = listed_landmarks_protocol();
  const Row reference = reference_for(x, 0);
  const Consensus base = GetParam().run(x, p, reference);
  const std::vector<int> all = all_points((x.cols() - 1) / 2);
  const auto shape = [&](const Row& r) { return points_of(r / r.cwiseAbs().maxCoeff(), all); };
  for (const double scale : {1e-161, 1e-163, 1e-170}) {
    Matrix scaled = x;
    scaled.leftCols(x.cols() - 1) *= scale;
    const Consensus c = GetParam().run(scaled, p, reference);
    EXPECT_LT(procrustes_distance(shape(c.y), shape(base.y)), 1e-9) << scale;
    for (Index i = 0; i < x.rows(); ++i)
      EXPECT_LT(procrustes_distance(shape(c.xpt.row(i)), shape(base.xpt.row(i))), 1e-9)
          << scale << ", specimen " << i + 1;
  }
}

TEST_P(RunMode, LandmarksKeepTheirOwnShape) {
  const Matrix x = turned(sample(), 90);
  const Consensus c = GetParam().run(x, listed_landmarks_protocol(), reference_for(sample(), 90));
  for (Index i = 0; i < x.rows(); ++i)
    EXPECT_LT(
        procrustes_distance(points_of(c.xpt.row(i), kLandmarks), points_of(x.row(i), kLandmarks)),
        1e-12)
        << "specimen " << i + 1;
}

// The specimens in another order (reversed, and the last first) give the same consensus and
// each specimen the same superimposed shape. The plain consensus starts from the first
// specimen and stops when its squared change is below 7.45e-10, which leaves differences of
// about 1e-7 in the consensus and 2e-6 in a slid specimen; an iterated run that measured the
// turn of its first specimen as a change of shape differed by 3e-3.
TEST_P(RunMode, ReorderingTheSpecimensGivesTheSameConsensusAndSample) {
  const Matrix x = sample();
  const CurveProtocol p = listed_landmarks_protocol();
  const Consensus base = GetParam().run(x, p, reference_for(x, 0));
  const std::vector<int> all = all_points((x.cols() - 1) / 2);
  const Index n = x.rows();
  std::vector<std::vector<Index>> orders = {{}, {n - 1}};
  for (Index i = n - 1; i >= 0; --i) orders[0].push_back(i);
  for (Index i = 0; i < n - 1; ++i) orders[1].push_back(i);
  for (const std::vector<Index>& order : orders) {
    const Matrix y = x(order, Eigen::all);
    const Consensus c = GetParam().run(y, p, reference_for(x, 0));
    EXPECT_LT(procrustes_distance(points_of(c.y, all), points_of(base.y, all)), 1e-6)
        << "first specimen " << order[0] + 1;
    for (Index i = 0; i < n; ++i)
      EXPECT_LT(procrustes_distance(points_of(c.xpt.row(i), all),
                                    points_of(base.xpt.row(order[static_cast<size_t>(i)]), all)),
                1e-5)
          << "first specimen " << order[0] + 1 << ", specimen "
          << order[static_cast<size_t>(i)] + 1;
  }
}

// Open curve 2 of every specimen runs straight up from landmark 2: its first four points
// share one x, as a digitiser's pixels give. No mode stops on it.
TEST_P(RunMode, VerticalStretchSlidesWithoutAMessage) {
  Matrix x = test::sample(test::design(), 10, 0.0, 31);
  for (Index i = 0; i < x.rows(); ++i) {
    const double x0 = x(i, 2), y0 = x(i, 3);  // landmark 2
    for (const int p : {17, 18, 19})
      x(i, 2 * p - 2) = x0, x(i, 2 * p - 1) = y0 + 0.1 * (p - 16) + 0.01 * std::sin(double(i * p));
  }
  Consensus c;
  ASSERT_NO_THROW(c = GetParam().run(x, listed_landmarks_protocol(), plain_consensus(x).y));
  EXPECT_TRUE(c.xpt.allFinite() && c.y.allFinite());
}

// The saved consensus is the mean of the saved superimposed sample (its unit-size mean).
TEST_P(RunMode, ConsensusIsTheMeanOfTheSample) {
  if (std::string(GetParam().name) == "distance_onto_reference")
    GTEST_SKIP() << "its consensus is the user's reference";
  const Matrix x = sample();
  const Consensus c = GetParam().run(x, listed_landmarks_protocol(), reference_for(x, 0));
  const Row mean = c.xpt.colwise().mean();
  const std::vector<int> all = all_points((x.cols() - 1) / 2);
  EXPECT_LT(procrustes_distance(points_of(c.y, all), points_of(mean, all)), 1e-9);
}

// Outlines that vary in shape, on which the iterated run once wandered until its pass limit,
// so that rounding decided where it ended (a 30-degree turn moved its consensus by 1e-3): the
// iterated run now settles on the same consensus and sample whatever the orientation and the
// order of the specimens.
TEST(IteratedRun, ARealLikeSampleGivesTheSameResultTurnedOrShuffled) {
  const test::Design d = test::design();
  const Matrix x = test::varied_sample(d, 20, 0.15, 0.04, 7);
  const Mode& iterated = kModes[4];
  ASSERT_STREQ(iterated.name, "bending_iterated");
  const Consensus base = iterated.run(x, d.protocol, Row());
  const std::vector<int> all = all_points((x.cols() - 1) / 2);
  const Index n = x.rows();
  std::vector<Index> order;
  for (Index i = 0; i < n; ++i) order.push_back((7 * i + 3) % n);
  const Consensus turn = iterated.run(turned(x, 30), d.protocol, Row());
  const Consensus shuffle = iterated.run(x(order, Eigen::all), d.protocol, Row());
  EXPECT_LT(procrustes_distance(points_of(turn.y, all), points_of(base.y, all)), 1e-9);
  EXPECT_LT(procrustes_distance(points_of(shuffle.y, all), points_of(base.y, all)), 1e-6);
  for (Index i = 0; i < n; ++i) {
    const Index from = order[static_cast<std::size_t>(i)];
    EXPECT_LT(procrustes_distance(points_of(turn.xpt.row(i), all), points_of(base.xpt.row(i), all)),
              1e-9)
        << "specimen " << i + 1;
    EXPECT_LT(
        procrustes_distance(points_of(shuffle.xpt.row(i), all), points_of(base.xpt.row(from), all)),
        1e-5)
        << "specimen " << from + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, RunMode, ::testing::ValuesIn(kModes),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tav

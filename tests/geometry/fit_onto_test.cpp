/*
 * Checks fit_onto, which takes rows of x y pairs followed by one trailing value and returns each
 * row centred, scaled to centroid size 1 and turned onto a reference row, with the trailing value
 * carried through unchanged. Parameterised poses move a unit-size kite and expect it back. Sample
 * tests check unit size, a zero x-centroid, indifference to the reference's scale, a zero
 * reference and an empty sample. Error cases match the text of the thrown Error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <numbers>

#include "geometry/geometry.h"
#include "support/procrustes_shapes.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::Pose;

class FitOntoPose : public ::testing::TestWithParam<Pose> {};

TEST_P(FitOntoPose, MovedCopyReturnsToReferenceAtUnitSize) {
  const Row ref = test::unit_size(test::kite());  // centred
  // The pose moves the already centred, unit-size reference; fit_onto must undo the whole move to
  // land within 1e-9 of it.
  const Matrix y = fit_onto(Matrix(test::moved(ref, GetParam())), ref);
  EXPECT_LT(test::max_abs_diff(y, ref), 1e-9);
  EXPECT_EQ(y(0, ref.size() - 1), ref(ref.size() - 1));  // trailing value carried exactly
}

INSTANTIATE_TEST_SUITE_P(
    Poses, FitOntoPose,
    ::testing::Values(Pose{"unchanged", 0, 1, 0, 0},
                      Pose{"half_turn_not_mirrored", std::numbers::pi, 1, 0, 0},
                      Pose{"turned_back_from_minus", -2.5, 3, 1, 2},
                      Pose{"small_and_far", 0.4, 1e-3, 250, -80}, Pose{"large", 1.2, 1e4, -3e3, 5},
                      // Squares below the smallest normal double: sized before squaring.
                      Pose{"tiny", 0.9, 1e-161, 3e-161, 0}, Pose{"tinier", -2, 1e-170, 0, 1e-170}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(FitOntoSample, ReferenceUsedAsPassedAndEveryRowUnitSize) {
  const Row ref = test::unit_size(test::kite());
  std::mt19937 gen(3);
  Matrix x(4, ref.size());
  for (Index i = 0; i < x.rows(); ++i)
    x.row(i) =
        test::noisy(test::moved(ref, {"", 0.7 * double(i), 2.0 + double(i), 5, -1}), 0.05, gen);
  // Each row gets a different trailing value, including a negative and 0, so the final column
  // check shows every value is carried through, not recomputed.
  x.col(ref.size() - 1) << 1, -2, 3.5, 0;
  // A reference ten times larger gives the same angles: it is not rescaled, only compared.
  const Matrix y = fit_onto(x, Matrix(10 * ref));
  EXPECT_LT(test::max_abs_diff(y, fit_onto(x, ref)), 1e-12);
  const Eigen::VectorXd sizes = centroid_size(y);
  for (Index i = 0; i < y.rows(); ++i) {
    EXPECT_NEAR(sizes(i), 1, 1e-12);
    // head(10) holds the kite's five points, and every second entry from 0 is an x coordinate, so
    // their sum is 0 only if the row was centred.
    EXPECT_NEAR(y.row(i).head(10)(Eigen::seq(0, Eigen::last, 2)).sum(), 0, 1e-12);
    // Turning onto the reference brings each noisy copy close to it.
    EXPECT_LT(test::max_abs_diff(y.row(i).head(10), ref.head(10)), 0.1);
  }
  EXPECT_EQ(y.col(ref.size() - 1), x.col(ref.size() - 1));
}

// A reference so small that its squares fall below the smallest normal double turns the
// specimens as at ordinary size.
TEST(FitOntoSample, ATinyReferenceTurnsAsAnOrdinaryOne) {
  const Row ref = test::unit_size(test::kite());
  Matrix x(3, ref.size());
  for (Index i = 0; i < x.rows(); ++i)
    x.row(i) = test::moved(ref, {"", 1.1 * double(i) - 1, 2.0, 1, -1});
  for (const double tiny : {1e-161, 1e-163, 1e-170})
    EXPECT_LT(test::max_abs_diff(fit_onto(x, Matrix(tiny * ref)), fit_onto(x, ref)), 1e-12) << tiny;
}

TEST(FitOntoSample, ZeroReferenceLeavesSpecimenUnturnedAndEmptySampleUnchanged) {
  const Row specimen = test::moved(test::kite(), {"", 1, 2, 3, 4});
  // Ten zeros give no direction to turn toward, so the specimen is only centred and scaled,
  // exactly as unit_size does it.
  const Matrix y = fit_onto(Matrix(specimen), Matrix(Row::Zero(10)));
  EXPECT_LT(test::max_abs_diff(y, test::unit_size(specimen)), 1e-14);
  // An empty sample with an empty reference still keeps the sample's 11 columns in its zero-row
  // result.
  EXPECT_EQ(fit_onto(Matrix(0, 11), Matrix()).cols(), 11);
}

struct FitOntoError {
  const char* name;
  Matrix x, xref;
  const char* says;
};

class FitOntoErrors : public ::testing::TestWithParam<FitOntoError> {};

TEST_P(FitOntoErrors, RaiseErrorNamingTheFault) {
  const auto& c = GetParam();
  try {
    // If fit_onto returns, FAIL records it; an exception of another type escapes the catch and
    // fails the test as well.
    fit_onto(c.x, c.xref);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr(c.says));
  }
}

// A specimen row needs an odd width, pairs plus a trailing value, so 6 and 1 columns are refused.
// A 5-column reference cannot cover a 7-column specimen's six coordinates. Specimens are numbered
// from 1 in the messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitOntoErrors,
    ::testing::Values(
        FitOntoError{"even_width", rows({{0, 0, 1, 0, 0, 1}}), rows({{0, 0, 1, 0, 0, 1}}),
                     "specimen rows have 6 columns"},
        FitOntoError{"no_points", rows({{4}}), rows({{0, 0}}), "specimen rows have 1 columns"},
        FitOntoError{"reference_too_short", rows({{0, 0, 1, 0, 0, 1, 9}}), rows({{0, 0, 1, 0, 0}}),
                     "index 6 is outside 1..5"},
        FitOntoError{"coinciding_points_row_2",
                     rows({{0, 0, 1, 0, 0, 1, 9}, {2, 2, 2, 2, 2, 2, 9}}),
                     rows({{0, 0, 1, 0, 0, 1}}),
                     "specimen 2: all its points coincide (centroid size 0); correct or remove "
                     "this row"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tav

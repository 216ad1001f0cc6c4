/*
 * Checks that draw_tangents_of adds, to axes that are already holding, one short orange segment
 * for each sliding member of each curve except curve 0. Each segment is centred on its point and
 * lies along the tangent that quadratic_tangent_basis estimates. tangents() picks these segments
 * out by their style alone, so lines from other drawings do not count. The tests trace the
 * segments' count, centre, length and direction, compare closed ends with open ones, and check
 * that axis limits and aspect are kept and that bad protocols throw.
 */
#include <cmath>
#include <gmock/gmock.h>

#include "display/display.h"
#include "display_fixture.h"
#include "sliding/sliding.h"

namespace tav::test {
namespace {

// The views draw the protocol plot first, which leaves the axes holding.
class DrawTangentsTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // Holding makes every draw_tangents_of call add lines, so the test that draws twice finds both
    // sets (8 + 8 = 16 segments).
    gr().hold(axes(), true);
  }
  // The tangent segments: solid, wider than the curve lines, in their own orange.
  std::vector<Handle> tangents() {
    // A line counts only if all four properties match, so protocol-plot lines drawn on the same
    // axes are left out.
    std::vector<Handle> out;
    for (Handle h : lines())
      if (gr().get(h, "LineStyle").text() == "-" && gr().get(h, "Marker").text() == "none" &&
          Row(gr().get(h, "Color").matrix()) == row({0.85, 0.37, 0.0}) &&
          gr().get(h, "LineWidth").scalar() == 1.5)
        out.push_back(h);
    return out;
  }
};

// Mean distance between neighbouring members of the interleaved curve row c.
double mean_spacing(const Row& c, bool closed) {
  // c interleaves x and y, so k is the number of points; for example, a 12-value row holds 6
  // points.
  const Index k = c.size() / 2;
  double sum = 0;
  for (Index m = 0; m + 1 < k; ++m)
    sum += std::hypot(c(2 * m + 2) - c(2 * m), c(2 * m + 3) - c(2 * m + 1));
  // A closed curve adds the gap from its last point back to its first, so it has k gaps instead of
  // k − 1; six points one unit apart give 5 / 5 = 1 when open.
  if (closed) sum += std::hypot(c(0) - c(2 * k - 2), c(1) - c(2 * k - 1));
  return sum / static_cast<double>(closed ? k : k - 1);
}

// Points 1-8 round the unit circle, points 9-15 on the parabola y = 0.3 x^2, trailing value 1.
Row configuration() {
  // 15 points take 30 values; index 30 holds the trailing value.
  Row x(31);
  for (int p = 0; p < 8; ++p) {
    // The eight points sit at angles 0.2 + p·π/4 on the unit circle.
    x(2 * p) = std::cos(2 * M_PI * p / 8 + 0.2);
    x(2 * p + 1) = std::sin(2 * M_PI * p / 8 + 0.2);
  }
  for (int p = 8; p < 15; ++p) {
    // t runs −1.5, −1.0, …, 1.5 for points 9 to 15; the code sets y = 0.3 t² + 2.
    const double t = -1.5 + 0.5 * (p - 8);
    x(2 * p) = t;
    x(2 * p + 1) = 0.3 * t * t + 2;
  }
  x(30) = 1;
  return x;
}

CurveProtocol tangents_protocol() {
  CurveProtocol p;
  // The members rows follow curve codes upward from numfull, so the rows here are curves −1, 0 and
  // 1; the test treats negative codes as closed.
  p.numfull = -1, p.numopen = 1;
  p.members = {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 9}, {9, 10, 11, 12, 13, 14, 15}};
  // Point 15 has type 2, yet it is still expected to get a segment; only points 1 and 9 are
  // skipped.
  p.types = {{0, 1, 1, 1, 1, 1, 1, 1}, {0, 0}, {0, 1, 1, 1, 1, 1, 2}};
  return p;
}

// Landmarks never slide: the curves' landmarks (points 1 and 9) get no segment.
TEST_F(DrawTangentsTest, EverySlidingCurveMemberGetsACentredSegmentAlongItsTangent) {
  const Row x = configuration();
  const CurveProtocol p = tangents_protocol();
  draw_tangents_of(gr(), x, p);
  const auto segments = tangents();
  ASSERT_EQ(segments.size(), 13u);  // 7 closed + 6 open sliding members, curve 0 none
  size_t s = 0;
  for (int code : {-1, 1}) {
    const auto& members = p.members_of(code);
    // Point numbers are 1-based, so point 9 takes x(16) and x(17).
    Row c(2 * static_cast<Index>(members.size()));
    for (size_t m = 0; m < members.size(); ++m)
      c.segment(2 * static_cast<Index>(m), 2) = x.segment(2 * members[m] - 2, 2);
    // Column m of u holds member m's tangent, with its x part in row m and its y part in row k +
    // m.
    const Matrix u = quadratic_tangent_basis(c, code < 0);
    const Index k = static_cast<Index>(members.size());
    const double length = 0.9 * mean_spacing(c, code < 0);  // long enough to see beside the markers
    for (Index m = 0; m < k; ++m) {
      // Segments are matched in drawing order: curve −1 first, then curve 1, with members in
      // listed order. s only moves past members that get a segment.
      if (members[static_cast<size_t>(m)] == 1 || members[static_cast<size_t>(m)] == 9) continue;
      SCOPED_TRACE(testing::Message() << "curve " << code << " member " << m + 1);
      const Row sx = xdata(segments[s]), sy = ydata(segments[s]);
      ASSERT_EQ(sx.size(), 2);
      EXPECT_NEAR(0.5 * (sx(0) + sx(1)), c(2 * m), 1e-12);
      EXPECT_NEAR(0.5 * (sy(0) + sy(1)), c(2 * m + 1), 1e-12);
      EXPECT_NEAR(std::hypot(sx(1) - sx(0), sy(1) - sy(0)), length, 1e-12);
      EXPECT_NEAR(sx(1) - sx(0), length * u(m, m), 1e-12);
      // The length is checked separately, so these two checks also require each column of u to
      // have unit length.
      EXPECT_NEAR(sy(1) - sy(0), length * u(k + m, m), 1e-12);
      ++s;
    }
  }
}

TEST_F(DrawTangentsTest, HorizontalRunGivesHorizontalSegments) {
  Row x(13);
  // Six collinear points at x = 3 to 8 and y = −1, one unit apart, so the spacing is 1 and the
  // length is 0.9.
  for (int p = 0; p < 6; ++p) x(2 * p) = 3 + p, x(2 * p + 1) = -1;
  x(12) = 0;
  CurveProtocol p;
  p.numopen = 1;
  p.members = {{1}, {1, 2, 3, 4, 5, 6}};
  p.types = {{0}, {0, 1, 1, 1, 1, 0}};
  draw_tangents_of(gr(), x, p);
  const auto segments = tangents();
  ASSERT_EQ(segments.size(), 4u);   // the landmarks at the ends have none
  for (size_t k = 0; k < 4; ++k) {  // points one unit apart: segments 0.9 long
    const Row sx = xdata(segments[k]), sy = ydata(segments[k]);
    // Segment k belongs to point k + 2, at x = 4 + k; min and max allow either end to come first.
    EXPECT_NEAR(std::min(sx(0), sx(1)), 4 + k - 0.45, 1e-12);
    EXPECT_NEAR(std::max(sx(0), sx(1)), 4 + k + 0.45, 1e-12);
    EXPECT_EQ(sy, row({-1, -1}));
  }
}

// The same eight circle points are drawn as closed curve −1 and then as open curve 1. Segments 0
// to 7 come from the closed drawing and 8 to 15 from the open one.
TEST_F(DrawTangentsTest, ClosedCurveEndsFollowTheWrappedEstimate) {
  const Row x = configuration();
  CurveProtocol closed;
  closed.numfull = -1;
  closed.members = {{1, 2, 3, 4, 5, 6, 7, 8}, {9}};
  closed.types = {{1, 1, 1, 1, 1, 1, 1, 1}, {0}};
  CurveProtocol open = closed;
  open.numfull = 0, open.numopen = 1;
  open.members = {{9}, closed.members[0]};
  open.types = {{0}, closed.types[0]};
  draw_tangents_of(gr(), x, closed);
  draw_tangents_of(gr(), x, open);
  const auto segments = tangents();
  ASSERT_EQ(segments.size(), 16u);
  auto direction = [&](size_t s) {
    const Row sx = xdata(segments[s]), sy = ydata(segments[s]);
    return row({sx(1) - sx(0), sy(1) - sy(0)});
  };
  // First member: on a circle the wrapped estimate differs from the open-end one.
  EXPECT_GT((direction(0) - direction(8)).cwiseAbs().maxCoeff(), 1e-4);
  // The last member must differ between the two drawings in the same way the first does.
  EXPECT_GT((direction(7) - direction(15)).cwiseAbs().maxCoeff(), 1e-4);
}

TEST_F(DrawTangentsTest, AddsOnTopOfTheProtocolPlotLeavingLimitsAndScaling) {
  draw_protocol(gr(), configuration(), tangents_protocol());
  const Row limits = gr().axis(axes());
  // Counts every line, not just tangents, so any extra line drawn by draw_tangents_of would show
  // up.
  const size_t drawn = lines().size();
  draw_tangents_of(gr(), configuration(), tangents_protocol());
  EXPECT_EQ(lines().size(), drawn + 13);
  EXPECT_EQ(gr().axis(axes()), limits);
  // The aspect ratio mode must still be "manual" after the tangents are added.
  EXPECT_EQ(gr().get(axes(), "DataAspectRatioMode").text(), "manual");
}

TEST_F(DrawTangentsTest, OnlyCurveZeroDrawsNothing) {
  CurveProtocol p;
  p.members = {{1, 2, 3}};
  p.types = {{0, 0, 0}};
  draw_tangents_of(gr(), configuration(), p);
  // Curve 0 alone yields no line of any kind.
  EXPECT_TRUE(lines().empty());
}

TEST_F(DrawTangentsTest, PointBeyondTheConfigurationOrTooShortACurveIsAnError) {
  CurveProtocol beyond = tangents_protocol();
  // The configuration has 15 points, so point 16 is out of range.
  beyond.members[2].back() = 16;
  EXPECT_THAT([&] { draw_tangents_of(gr(), configuration(), beyond); },
              ::testing::ThrowsMessage<Error>(::testing::HasSubstr("point 16")));
  // Curve −1 is drawn before curve 1 is rejected, and its segments are not removed.
  EXPECT_EQ(tangents().size(), 7u);  // the closed curve's segments stay
  CurveProtocol short_open = tangents_protocol();
  // An open curve of three members is refused.
  short_open.members[2] = {9, 10, 11};
  EXPECT_THROW(draw_tangents_of(gr(), configuration(), short_open), Error);
}

}  // namespace
}  // namespace tav::test

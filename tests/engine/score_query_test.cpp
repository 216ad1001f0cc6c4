// The pointer in the shape-space window: the score under it found and named, and the pointer's
// questions routed by the axes under it, the main axes and the scores answering alike.
#include "engine/score_query.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/session.h"
#include "engine_fixture.h"
#include "support/highlight_marks.h"
#include "support/test_support.h"

namespace tav::test {
namespace {
using ::testing::HasSubstr;

// Three specimens scored on three components: at (0, 0), (1, 0) and (0, 1) on the first two, the
// third an outlier.
ShownShapeSpace three_scores(Index across, Index up) {
  ShownShapeSpace shown;
  shown.space.components.scores = rows({{0, 0, 7}, {1, 0, 8}, {0, 1, 9}});
  shown.space.components.eigenvalues = Eigen::VectorXd::Ones(3);
  shown.space.distances = Eigen::Vector3d(0.0123, 0.0456, 0.5);
  shown.space.outliers = {false, false, true};
  shown.across = across, shown.up = up;
  return shown;
}

TEST(ScoreQuery, FindsTheNearestScoreWithinTheEllipseOfThePointer) {
  Session session;
  session.state.shape_space_shown = three_scores(1, 2);
  struct Case {
    const char* name;
    double x, y, rx, ry;
    Index found;  // 0 for none
  };
  const Case cases[] = {
      {"on a score", 1, 0, 0.1, 0.1, 2},
      {"beside a score", 0.05, 0.05, 0.1, 0.1, 1},
      {"between two, reaching neither", 0.5, 0, 0.2, 0.2, 0},
      {"between two, nearer the first", 0.45, 0, 0.6, 0.6, 1},
      {"between two, nearer the second", 0.55, 0, 0.6, 0.6, 2},
      {"equally near two: the first", 0.5, 0, 1, 1, 1},
      {"within the tall ellipse", 1, 0.5, 0.1, 0.6, 2},
      {"outside the tall ellipse across", 0.85, 0, 0.1, 5, 0},
      {"outside every score", 5, 5, 0.1, 0.1, 0},
      {"no reach", 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nearest_score(session, c.x, c.y, c.rx, c.ry).value_or(0), c.found) << c.name;
  // Other components shown: the third across, the first up; specimen 3 at (9, 0).
  session.state.shape_space_shown = three_scores(3, 1);
  EXPECT_EQ(nearest_score(session, 9, 0.05, 0.1, 0.1).value_or(0), 3);
  EXPECT_FALSE(nearest_score(session, 0, 0, 0.1, 0.1));
  session.state.shape_space_shown = three_scores(4, 1);  // a component the scores lack
  EXPECT_FALSE(nearest_score(session, 0, 0, 10, 10));
  EXPECT_EQ(describe_score(session, 1), "");
  session.state.shape_space_shown.reset();  // the window closed
  EXPECT_FALSE(nearest_score(session, 1, 0, 0.1, 0.1));
}

TEST(ScoreQuery, NamesTheSpecimenItsScoresItsDistanceAndWhetherItIsAnOutlier) {
  Session session;
  session.state.loaded.file = "shells.tps";
  session.state.loaded.ids = {"a1", "", "a3"};
  session.state.shape_space_shown = three_scores(2, 3);
  EXPECT_EQ(describe_score(session, 1),
            "specimen 1 of shells.tps (ID=a1): PC2 0, PC3 7, distance 0.0123");
  EXPECT_EQ(describe_score(session, 3),
            "specimen 3 of shells.tps (ID=a3): PC2 1, PC3 9, distance 0.5, outlier");
  EXPECT_EQ(describe_score(session, 2), "specimen 2 of shells.tps: PC2 0, PC3 8, distance 0.0456");
  session.state.loaded.file = "shells.txt";
  session.state.loaded.ids.clear();  // rows without IDs are named by their line
  EXPECT_EQ(describe_score(session, 2),
            "specimen 2 (line 2 of shells.txt): PC2 0, PC3 8, distance 0.0456");
  EXPECT_EQ(describe_score(session, 0), "");
  EXPECT_EQ(describe_score(session, 4), "");
  session.state.shape_space_shown.reset();
  EXPECT_EQ(describe_score(session, 1), "");
}

// The example loaded and its shape space open: the pointer on a score in the scores axes and
// on a point in the main axes names and selects the same specimen in both; elsewhere (a grid)
// nothing is named and a click changes nothing.
class PointerInAxes : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    act("Load", examples_dir() + "shells.txt");
    run_action(Value("ShapeSpace"));
    ASSERT_TRUE(engine_state().shape_space_shown);
    main_axes = axes;
    scores_axes = gr().find_by_tag("ShapeSpaceScores").at(0);
  }
  std::vector<Matrix> highlight(Handle ax) { return highlight_marks(gr(), ax); }
  Row score(Index specimen) {
    const ShownShapeSpace& s = *engine_state().shape_space_shown;
    return row({s.space.components.scores(specimen - 1, s.across - 1),
                s.space.components.scores(specimen - 1, s.up - 1)});
  }
  // Whether the main axes ring specimen `specimen`'s points and the scores ring its score.
  void expect_selected(Index specimen) {
    const std::vector<Matrix> main = highlight(main_axes), ring = highlight(scores_axes);
    ASSERT_FALSE(main.empty());
    const Matrix xs = engine_state().sample.row(specimen - 1)(Eigen::seq(0, Eigen::last - 1, 2));
    EXPECT_EQ(main.back(), xs);  // every point of the specimen ringed
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ(ring[0](0), score(specimen)(0));
  }
  Handle main_axes = 0, scores_axes = 0;
  static constexpr double kReach = 1e-6;
};

TEST_F(PointerInAxes, ScoreAndPointNameAndSelectTheSameSpecimen) {
  const Index specimen = 7;
  const Row at = score(specimen);
  EXPECT_THAT(describe_in_axes(session, scores_axes, at(0), at(1), kReach, kReach),
              HasSubstr("specimen 7 (line 7 of shells.txt): PC1 "));
  select_in_axes(session, scores_axes, at(0), at(1), kReach, kReach);
  expect_selected(specimen);

  const Matrix& d = engine_state().sample;
  const Index other = 12;  // its point 3, in the main axes
  EXPECT_EQ(describe_in_axes(session, main_axes, d(other - 1, 4), d(other - 1, 5), kReach, kReach),
            "point 3, specimen 12 (line 12 of shells.txt)");
  select_in_axes(session, main_axes, d(other - 1, 4), d(other - 1, 5), kReach, kReach);
  expect_selected(other);

  const Handle grid = gr().children(gr().figure_of(scores_axes)).at(1);
  EXPECT_EQ(describe_in_axes(session, grid, at(0), at(1), kReach, kReach), "");
  select_in_axes(session, grid, at(0), at(1), kReach, kReach);
  expect_selected(other);                                          // unchanged
  select_in_axes(session, scores_axes, 1e3, 1e3, kReach, kReach);  // no score there
  EXPECT_TRUE(highlight(main_axes).empty());
  EXPECT_TRUE(highlight(scores_axes).empty());
}

}  // namespace
}  // namespace tav::test

// The shape space in a window of its own: drawn from the current results, kept in step by the
// Load and the run, closed by Clear, and drawn as the batch tool's picture is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "display/legend.h"
#include "display/render.h"
#include "engine/engine.h"
#include "engine/point_query.h"
#include "engine_fixture.h"
#include "support/test_support.h"

namespace tav::test {
namespace {
using ::testing::HasSubstr;

constexpr Handle kShapeSpace = 3;

class ShapeSpaceWindow : public EngineTest {
 protected:
  // The window's axes in drawing order: the scores, the two grids, the variance, the slides.
  std::vector<Handle> panels() {
    std::vector<Handle> axes;
    for (Handle c : gr().children(kShapeSpace))
      if (gr().type(c) == "axes") axes.push_back(c);
    return axes;
  }
  // The texts written in an axes (its title among them).
  std::vector<std::string> texts(Handle ax) {
    std::vector<std::string> out;
    for (Handle c : gr().children(ax))
      if (gr().type(c) == "text") out.push_back(gr().get(c, "String").text());
    return out;
  }
  std::string field(const std::string& tag) {
    return gr().get(gr().find_by_tag(tag).at(0), "String").text();
  }
  void type_in(const std::string& tag, const std::string& text) {
    gr().set(gr().find_by_tag(tag).at(0), "String", Value(text));
    run_action(Value("ShapeSpaceView"));
  }
  // The scores as drawn in the window's first panel, outliers included, in drawing order.
  std::vector<double> drawn_scores_x() {
    std::vector<double> xs;
    const Handle scores = panels().at(0);
    for (Handle c : gr().children(scores))
      if (gr().type(c) == "line" && gr().get(c, "Marker") == Value("o")) {
        const Matrix x = gr().get(c, "XData").matrix();
        for (Index i = 0; i < x.size(); ++i) xs.push_back(x(i));
      }
    std::sort(xs.begin(), xs.end());
    return xs;
  }
  std::vector<double> expected_scores_x(Index component = 1) {
    const Matrix& scores = shape_space(session).components.scores;
    std::vector<double> xs(scores.col(component - 1).data(),
                           scores.col(component - 1).data() + scores.rows());
    std::sort(xs.begin(), xs.end());
    return xs;
  }
  // A bar per component at its percent of the variance; the mean and largest slide of every
  // point, and a mark on each flagged point.
  void expect_variance_and_slides_drawn() {
    const ShapeSpace s = shape_space(session);
    std::vector<double> bar_tops;
    for (Handle c : gr().children(panels().at(3)))
      if (gr().type(c) == "line" && gr().get(c, "XData").matrix().size() == 2)
        bar_tops.push_back(gr().get(c, "YData").matrix()(1));
    ASSERT_EQ(static_cast<Index>(bar_tops.size()), s.components.components());
    for (size_t c = 0; c < bar_tops.size(); ++c)
      EXPECT_DOUBLE_EQ(bar_tops[c], s.components.percent(static_cast<Index>(c)));
    std::vector<Matrix> lines;
    for (Handle c : gr().children(panels().at(4)))
      if (gr().type(c) == "line") lines.push_back(gr().get(c, "YData").matrix());
    size_t flagged = 0;
    for (const PointSlide& p : s.slides.points) flagged += p.flagged;
    ASSERT_EQ(lines.size(), flagged ? 3u : 2u);
    for (size_t p = 0; p < s.slides.points.size(); ++p) {
      EXPECT_EQ(lines[0](static_cast<Index>(p)), s.slides.points[p].mean);
      EXPECT_EQ(lines[1](static_cast<Index>(p)), s.slides.points[p].largest);
    }
    if (flagged) {
      EXPECT_EQ(static_cast<size_t>(lines[2].size()), flagged);
    }
  }
  void expect_scores_of_the_current_results() {
    const std::vector<double> drawn = drawn_scores_x(), expected = expected_scores_x();
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_DOUBLE_EQ(drawn[i], expected[i]);
  }
};

TEST_F(ShapeSpaceWindow, BeforeALoadItSaysWhatItNeedsAndOpensNothing) {
  run_action(Value("ShapeSpace"));
  ASSERT_EQ(backend.messages.size(), 1u);
  EXPECT_THAT(backend.messages[0], HasSubstr("load one first"));
  EXPECT_FALSE(gr().valid(kShapeSpace));
}

TEST_F(ShapeSpaceWindow, FollowsTheLoadTheRunAndClearAndLeavesTheMainWindowCurrent) {
  act("Load", examples_dir() + "shells.txt");
  run_action(Value("ShapeSpace"));
  ASSERT_TRUE(gr().valid(kShapeSpace));
  EXPECT_EQ(gr().gcf(), kShapeSpace);
  EXPECT_EQ(gr().get(kShapeSpace, "Name").text(), "tavrel6: shape space");
  // The scores, the two grids, the variance and the slides.
  EXPECT_EQ(panels().size(), 5u);
  expect_variance_and_slides_drawn();
  expect_scores_of_the_current_results();
  EXPECT_EQ(drawn_scores_x().size(), 40u);
  const std::vector<double> after_load = drawn_scores_x();

  // A run draws the run's shape space afresh, in the same three panels; the main window's
  // figure stays current for what the run draws there.
  gr().set_current_figure(figure);
  act("LoadProtocol", examples_dir() + "shells_protocol.txt");
  EXPECT_EQ(gr().gcf(), figure);
  EXPECT_EQ(panels().size(), 5u);
  expect_scores_of_the_current_results();
  expect_variance_and_slides_drawn();
  EXPECT_NE(drawn_scores_x(), after_load);  // the slid sample's, not the loaded one's
  // The scores and the slides have legends; no legend hides the grids, whose kinds of point
  // the main window's legend names.
  EXPECT_FALSE(legend_entries(gr(), panels().at(0)).empty());
  EXPECT_TRUE(legend_entries(gr(), panels().at(1)).empty());
  EXPECT_TRUE(legend_entries(gr(), panels().at(2)).empty());
  EXPECT_FALSE(legend_entries(gr(), panels().at(4)).empty());

  act("Load", examples_dir() + "shells.txt");
  expect_scores_of_the_current_results();

  run_action(Value("Clear"));
  EXPECT_FALSE(gr().valid(kShapeSpace));
  EXPECT_TRUE(gr().valid(figure));
}

TEST_F(ShapeSpaceWindow, ALoadOrRunLeavesAClosedWindowClosed) {
  act("Load", examples_dir() + "shells.txt");
  act("LoadProtocol", examples_dir() + "shells_protocol.txt");
  EXPECT_FALSE(gr().valid(kShapeSpace));
}

TEST_F(ShapeSpaceWindow, ItsFieldsChooseTheComponentsAndMagnificationAndRefuseWhatIsNotThere) {
  act("Load", examples_dir() + "shells.txt");
  act("LoadProtocol", examples_dir() + "shells_protocol.txt");
  run_action(Value("ShapeSpace"));
  gr().set_current_figure(figure);  // the fields are used from the shape space's own window
  const Index m = shape_space(session).components.components();

  gr().set(gr().find_by_tag("ShapeSpaceUp").at(0), "String", Value("1"));
  type_in("ShapeSpaceAcross", " 3 ");
  type_in("ShapeSpaceSds", "1.5");
  EXPECT_EQ(drawn_scores_x(), expected_scores_x(3));
  EXPECT_THAT(texts(panels().at(0)), testing::Contains(HasSubstr("PC3 (")));
  EXPECT_THAT(texts(panels().at(1)), testing::Contains(std::string("PC3 at -1.5 sd")));
  EXPECT_THAT(texts(panels().at(2)), testing::Contains(std::string("PC3 at +1.5 sd")));
  EXPECT_EQ(gr().gcf(), figure);

  // A value that names no component, or no magnification, is refused with a message and put
  // back; what is drawn stays.
  const struct {
    const char* tag;
    std::string typed, says;
  } refused[] = {
      {"ShapeSpaceAcross", "0", "from 1 to " + std::to_string(m)},
      {"ShapeSpaceAcross", std::to_string(m + 1), "from 1 to " + std::to_string(m)},
      {"ShapeSpaceUp", "1.5", "whole number"},
      {"ShapeSpaceUp", "two", "\"two\""},
      {"ShapeSpaceSds", "-1", "above 0"},
      {"ShapeSpaceSds", "", "above 0"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(std::string(r.tag) + " = " + r.typed);
    type_in(r.tag, r.typed);
    EXPECT_THAT(refusal(), HasSubstr(r.says));
    EXPECT_EQ(field("ShapeSpaceAcross"), "3");
    EXPECT_EQ(field("ShapeSpaceUp"), "1");
    EXPECT_EQ(field("ShapeSpaceSds"), "1.5");
    EXPECT_EQ(drawn_scores_x(), expected_scores_x(3));
  }

  // A new run keeps the choice.
  act("LoadProtocol", examples_dir() + "shells_protocol.txt");
  EXPECT_EQ(field("ShapeSpaceAcross"), "3");
  EXPECT_EQ(drawn_scores_x(), expected_scores_x(3));
}

TEST_F(ShapeSpaceWindow, ItsPictureIsWrittenInEveryFormatWithEveryPanel) {
  act("Load", examples_dir() + "shells.txt");
  run_action(Value("ShapeSpace"));
  const struct {
    const char* ending;
    std::string starts;
  } formats[] = {{".png", "\x89PNG"}, {".pdf", "%PDF"}, {".svg", "<?xml"}, {".eps", "%!PS"}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.ending);
    const std::string path = (dir / (std::string("space") + f.ending)).string();
    gr().set_current_figure(figure);  // the button exports its own window, not the current one
    act("ExportShapeSpace", path);
    EXPECT_TRUE(backend.messages.empty());
    EXPECT_EQ(read(path).substr(0, f.starts.size()), f.starts);
  }
  // The picture is the whole window, all five panels, not the enlarged main drawing.
  const std::string png = read((dir / "space.png").string());
  ASSERT_GE(png.size(), 24u);
  const auto byte = [&png](size_t i) {
    return static_cast<unsigned>(static_cast<uint8_t>(png[i]));
  };
  const unsigned png_width = byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19);
  EXPECT_EQ(png_width,
            static_cast<unsigned>(std::lround(page_size_px(gr(), kShapeSpace).width * kPngScale)));

  backend.cancel();  // a cancelled dialog writes nothing
  run_action(Value("ExportShapeSpace"));
  EXPECT_TRUE(backend.messages.empty());
}

TEST_F(ShapeSpaceWindow, ASelectedSpecimenIsHighlightedInTheMainWindowAndRingedAmongTheScores) {
  act("Load", examples_dir() + "shells.txt");
  act("LoadProtocol", examples_dir() + "shells_protocol.txt");
  run_action(Value("ShapeSpace"));  // the shape space's window is current
  const auto highlighted = [this](Handle ax) {
    std::vector<Handle> lines;
    for (Handle c : gr().children(ax))
      if (gr().get(c, "Tag") == Value("SpecimenHighlight")) lines.push_back(c);
    return lines;
  };
  select_specimen(session, 7);
  const Matrix& scores = shape_space(session).components.scores;
  const std::vector<Handle> ring = highlighted(panels().at(0));
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_EQ(gr().get(ring[0], "XData").matrix()(0), scores(6, 0));
  EXPECT_EQ(gr().get(ring[0], "YData").matrix()(0), scores(6, 1));
  const std::vector<Handle> main = highlighted(axes);
  ASSERT_FALSE(main.empty());
  const Matrix marks = gr().get(main.back(), "XData").matrix();
  EXPECT_EQ(marks(0), session.state.sample(6, 0));  // the specimen's first point

  const Handle table = gr().find_by_tag("SpecimenTable").at(0);
  EXPECT_EQ(gr().get(table, "Value"), Value(7.0));

  // Other components drawn keep the selection: the ring moves to the specimen's new place.
  type_in("ShapeSpaceAcross", "3");
  const std::vector<Handle> moved = highlighted(panels().at(0));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(gr().get(moved[0], "XData").matrix()(0), scores(6, 2));
  EXPECT_EQ(gr().get(gr().find_by_tag("SpecimenTable").at(0), "Value"), Value(7.0));
  EXPECT_FALSE(highlighted(axes).empty());

  select_specimen(session, 0);
  EXPECT_TRUE(highlighted(panels().at(0)).empty());
  EXPECT_TRUE(highlighted(axes).empty());
  EXPECT_EQ(gr().get(gr().find_by_tag("SpecimenTable").at(0), "Value"), Value(0.0));
}

// The panels and the table lie apart, each laid out as a share of the window; the table lists
// every specimen.
TEST_F(ShapeSpaceWindow, ItsPartsLieApartAsSharesOfTheWindow) {
  act("Load", examples_dir() + "shells.txt");
  run_action(Value("ShapeSpace"));
  std::vector<Handle> parts = panels();
  parts.push_back(gr().find_by_tag("SpecimenTable").at(0));
  EXPECT_EQ(gr().get(parts.back(), "RowName").matrix().size(), 40);
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(gr().get(parts[i], "Units"), Value("normalized"));
    const Row p = gr().pixel_position(parts[i]);
    for (size_t j = i + 1; j < parts.size(); ++j) {
      const Row q = gr().pixel_position(parts[j]);
      EXPECT_TRUE(p(0) + p(2) <= q(0) || q(0) + q(2) <= p(0) || p(1) + p(3) <= q(1) ||
                  q(1) + q(3) <= p(1))
          << "parts " << i << " and " << j;
    }
  }
}

}  // namespace
}  // namespace tav::test

// The shape-space window's specimen table: a row per specimen, the farthest from the consensus
// first, named as the file names it; choosing a row picks the specimen out in the main window.
#include "engine/sample_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine_fixture.h"
#include "platform/error.h"
#include "support/highlight_marks.h"
#include "support/test_support.h"

namespace tav::test {
namespace {
using ::testing::HasSubstr;

// Seven specimens of four points: two the same square (equal distances), one a kite far from
// the rest (the outlier), one without an ID.
const std::string kSample = tav::test::data_dir() + "/tps/sample_table.tps";

class SampleTable : public EngineTest {
 protected:
  Handle table_of_sample() {
    act("Load", kSample);
    return add_sample_table(session, figure, shape_space(session), row({10, 20, 300, 200}));
  }
  // The highlight lines the main axes hold.
  size_t highlighted() { return highlight_marks(gr(), axes).size(); }
};

TEST_F(SampleTable, RowsRunFromTheFarthestSpecimenAndNameIt) {
  const Handle t = table_of_sample();
  const ShapeSpace s = shape_space(session);
  EXPECT_EQ(gr().get(t, "Style"), Value("table"));
  EXPECT_EQ(gr().get(t, "Tag"), Value("SpecimenTable"));
  EXPECT_EQ(gr().pixel_position(t), row({10, 20, 300, 200}));
  EXPECT_EQ(gr().get(t, "Callback"), Value(List{"zidudezu", "SelectSpecimen"}));
  EXPECT_EQ(gr().get(t, "ColumnName"), Value(List{"ID", "Centroid size", "Distance", "Outlier"}));

  const List data = gr().get(t, "Data").list();
  const Matrix keys = gr().get(t, "RowName").matrix();
  ASSERT_EQ(data.size(), 7u);
  ASSERT_EQ(keys.size(), 7);
  std::vector<Index> order;
  for (size_t r = 0; r < data.size(); ++r) {
    const auto i = static_cast<Index>(keys(static_cast<Index>(r))) - 1;
    order.push_back(i + 1);
    const List cells = data[r].list();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[1].scalar(), s.centroid_sizes(i));
    EXPECT_EQ(cells[2].scalar(), s.distances(i));
    EXPECT_EQ(cells[3].text(), s.outliers[static_cast<size_t>(i)] ? "yes" : "");
    if (r > 0) {
      EXPECT_GE(data[r - 1].list()[2].scalar(), cells[2].scalar()) << "row " << r;
    }
  }
  // The kite leads as the one outlier; the two squares, equally far, keep the file's order.
  EXPECT_EQ(order.front(), 6);
  EXPECT_EQ(data[0].list()[0], Value("kite"));
  EXPECT_EQ(data[0].list()[3], Value("yes"));
  for (size_t r = 1; r < data.size(); ++r) EXPECT_EQ(data[r].list()[3], Value("")) << r;
  const auto at = [&](Index specimen) { return std::find(order.begin(), order.end(), specimen); };
  EXPECT_EQ(at(5) - at(1), 1) << "the second square right after the first";
  const auto cell = [&](Index specimen, size_t column) {
    return data[static_cast<size_t>(at(specimen) - order.begin())].list()[column];
  };
  EXPECT_EQ(cell(4, 0), Value("specimen 4"));
  EXPECT_EQ(cell(2, 0), Value("wide3"));
  // Sizes as read, in the file's units: the square drawn three times larger is three times
  // the size.
  EXPECT_NEAR(cell(2, 1).scalar() / cell(1, 1).scalar(), 3, 0.05);
}

TEST(SpecimenLabel, TheFileIdElseTheLineOrNumber) {
  Sample rows_file, tps;
  rows_file.rows = Matrix::Zero(3, 5);
  tps.rows = Matrix::Zero(3, 5);
  tps.ids = {"a12", "", "c"};
  EXPECT_EQ(specimen_label(rows_file, 2), "line 2");
  EXPECT_EQ(specimen_label(tps, 1), "a12");
  EXPECT_EQ(specimen_label(tps, 2), "specimen 2");
  EXPECT_EQ(specimen_label(tps, 3), "c");
}

TEST_F(SampleTable, ChoosingARowHighlightsItsSpecimenAndZeroClears) {
  const Handle t = table_of_sample();
  const double farthest = gr().get(t, "RowName").matrix()(0);
  gr().set(t, "Value", Value(farthest));
  run_action(Value("SelectSpecimen"));
  EXPECT_GT(highlighted(), 0u);
  EXPECT_EQ(gr().get(t, "Value"), Value(farthest));

  gr().set(t, "Value", Value(0.0));
  run_action(Value("SelectSpecimen"));
  EXPECT_EQ(highlighted(), 0u);
}

TEST_F(SampleTable, AValueNamingNoSpecimenIsRefusedAndChangesNothing) {
  const Handle t = table_of_sample();
  gr().set(t, "Value", Value(2.0));
  run_action(Value("SelectSpecimen"));
  const size_t before = highlighted();
  ASSERT_GT(before, 0u);
  for (const Value& bad : {Value(8.0), Value(2.5), Value(-1.0), Value("two")}) {
    gr().set(t, "Value", bad);
    std::string said;
    try {
      run_action(Value("SelectSpecimen"));
    } catch (const Error& e) {
      said = e.what();
    }
    EXPECT_THAT(said, HasSubstr("expected a specimen's row from 1 to 7"));
    EXPECT_EQ(highlighted(), before);
  }
}

}  // namespace
}  // namespace tav::test

// The specimen table in a real window (offscreen): its rows as the engine gives them, sorted by a
// header's click, and a chosen row picking its specimen out in the main window.
#include "engine/sample_table.h"

#include <QHeaderView>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/session.h"
#include "formats/file_kind.h"
#include "platform/console.h"
#include "platform/format.h"
#include "shell/callback_runner.h"
#include "shell/main_window.h"
#include "shell/qt/figure_window.h"
#include "shell/qt/qt_backend.h"
#include "shell/qt/table_widget.h"
#include "support/highlight_marks.h"
#include "support/test_support.h"

namespace tav {
namespace {

// Seven specimens of four points: a kite far from the rest (the outlier), the others near a
// square, drawn at sizes 1, 3 and 10, one without an ID.
const std::string kSample = tav::test::data_dir() + "/tps/sample_table.tps";
constexpr int kTableFigure = 5;

class SampleTableWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.load_action_for = [this](const std::string& path) {
      return load_action_for(path, session.state.sample);
    };
    install_callback_runner(session);
    backend.drawnow();  // the application reads its (small) offscreen screen first
    gr().set(0, "screensize", Value(row({1, 1, 1920, 1080})));
    main = open_main_window(session.runtime);
    backend.drawnow();
    backend.desktop_window()->drop_files({QUrl::fromLocalFile(QString::fromStdString(kSample))});
    backend.drawnow();
    space = shape_space(session);
    control = add_sample_table(session, gr().figure(kTableFigure), space, row({10, 10, 480, 300}));
    gr().set_current_figure(main);
    backend.drawnow();
    table = dynamic_cast<ControlTable*>(backend.widget(control));
    ASSERT_NE(table, nullptr);
  }

  Objects& gr() { return session.objects(); }
  QString cell(int row, int column) { return table->item(row, column)->text(); }
  Index specimen_at(int row) { return static_cast<Index>(table->key_of(row)); }
  void click_header(int column) {
    QHeaderView* header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
  }
  void click_row(int row) {
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(row, 1)).center());
    backend.drawnow();
  }
  std::vector<QString> column(int c) {
    std::vector<QString> texts;
    for (int r = 0; r < table->rowCount(); ++r) texts.push_back(cell(r, c));
    return texts;
  }
  // The highlight lines in the main window's axes.
  size_t highlighted() {
    return test::highlight_marks(gr(), gr().find_by_tag("MainAxes").at(0)).size();
  }

  ConsoleCapture console;  // keeps the program's output out of the test report
  Session session;
  QtBackend backend{session.runtime};
  Handle main = 0, control = 0;
  ShapeSpace space;
  ControlTable* table = nullptr;
};

TEST_F(SampleTableWindow, ShowsTheEnginesRowsThenSortsByTheClickedColumn) {
  ASSERT_EQ(table->rowCount(), 7);
  ASSERT_EQ(table->columnCount(), 4);
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Centroid size");
  const List data = gr().get(control, "Data").list();
  for (int r = 0; r < 7; ++r) {  // Data's order first, each row keyed by its specimen
    const List cells = data[static_cast<size_t>(r)].list();
    const Index i = specimen_at(r);
    EXPECT_EQ(i, static_cast<Index>(gr().get(control, "RowName").matrix()(r)));
    EXPECT_EQ(cell(r, 0).toStdString(), cells[0].text());
    EXPECT_EQ(cell(r, 1).toStdString(), g_text(space.centroid_sizes(i - 1)));
    EXPECT_EQ(cell(r, 2).toStdString(), g_text(space.distances(i - 1)));
  }
  EXPECT_EQ(cell(0, 0), "kite");
  EXPECT_EQ(cell(0, 3), "yes");

  click_header(0);
  EXPECT_EQ(column(0), (std::vector<QString>{"kite", "lean", "specimen 4", "square", "square_again",
                                             "tall", "wide3"}));
  click_header(0);  // the other way
  EXPECT_EQ(column(0).front(), "wide3");
  EXPECT_EQ(column(0).back(), "kite");

  // Numbers sort by value, not by their digits (as texts "14.1" comes before "4.27", and read
  // digit run by digit run "0.302" before "0.0426"); the keys move with their rows.
  for (const int c : {2, 1}) {
    click_header(c);
    const Eigen::VectorXd values =
        c == 1 ? Eigen::VectorXd(space.centroid_sizes.transpose()) : space.distances;
    for (int r = 1; r < 7; ++r)
      EXPECT_LE(values(specimen_at(r - 1) - 1), values(specimen_at(r) - 1))
          << "column " << c << ", row " << r;
  }
  EXPECT_EQ(cell(6, 0), "lean");
  EXPECT_EQ(cell(5, 0), "wide3");
}

TEST_F(SampleTableWindow, AChosenRowSetsValueAndHighlightsItsSpecimenInTheMainWindow) {
  EXPECT_TRUE(table->selectedItems().isEmpty());
  click_row(2);
  EXPECT_EQ(gr().get(control, "Value"), Value(static_cast<double>(specimen_at(2))));
  EXPECT_GT(highlighted(), 0u);

  // The keys choose the next row; a sort keeps the chosen specimen chosen.
  table->setFocus();
  QTest::keyClick(table, Qt::Key_Down);
  backend.drawnow();
  const Index next = specimen_at(3);
  EXPECT_EQ(gr().get(control, "Value"), Value(static_cast<double>(next)));
  click_header(0);
  backend.drawnow();
  ASSERT_EQ(table->selectedItems().size(), 4);
  EXPECT_EQ(specimen_at(table->selectedItems().front()->row()), next);
  EXPECT_EQ(gr().get(control, "Value"), Value(static_cast<double>(next)));
}

TEST_F(SampleTableWindow, FollowsTheValueSetElsewhereWithoutRunningTheCallback) {
  std::vector<Handle> calls;
  session.runtime.run_callback = [&](Handle source, const Value&) { calls.push_back(source); };
  const Index kite = 6;
  gr().set(control, "Value", Value(static_cast<double>(kite)));
  backend.drawnow();
  ASSERT_EQ(table->selectedItems().size(), 4);
  EXPECT_EQ(specimen_at(table->selectedItems().front()->row()), kite);
  gr().set(control, "Value", Value(0.0));
  backend.drawnow();
  EXPECT_TRUE(table->selectedItems().isEmpty());
  EXPECT_TRUE(calls.empty());

  // New rows replace the old; the same rows set again keep the user's order.
  click_header(0);
  const std::vector<QString> sorted = column(0);
  gr().set(control, "Data", gr().get(control, "Data"));
  backend.drawnow();
  EXPECT_EQ(column(0), sorted);
  gr().set(control, "Data", Value(List{List{"only", 1.5, 0.25, ""}}));
  gr().set(control, "RowName", Value(row({3})));
  backend.drawnow();
  ASSERT_EQ(table->rowCount(), 1);
  EXPECT_EQ(cell(0, 0), "only");
  EXPECT_EQ(cell(0, 1), "1.5");
  EXPECT_EQ(specimen_at(0), 3);
}

// Names of rows files ("line 9", "line 10") sort by the number in them, as a reader counts.
TEST_F(SampleTableWindow, NamesWithNumbersSortAsCounted) {
  gr().set(control, "Data",
           Value(List{List{"line 10"}, List{"line 9"}, List{"line 1"}, List{"line 009b"}}));
  gr().set(control, "RowName", Value(row({10, 9, 1, 8})));
  backend.drawnow();
  click_header(0);
  EXPECT_EQ(column(0), (std::vector<QString>{"line 1", "line 9", "line 009b", "line 10"}));
  EXPECT_EQ(specimen_at(3), 10);
}

// A row chosen while an action runs is refused: the table goes back to the row of the running
// choice, and Value with it.
TEST_F(SampleTableWindow, ARowChosenWhileAnActionRunsIsPutBack) {
  std::vector<Value> seen;
  session.runtime.run_callback = [&](Handle, const Value&) {
    seen.push_back(gr().get(control, "Value"));
    if (seen.size() == 1) click_row(4);
  };
  click_row(1);
  ASSERT_EQ(seen.size(), 1u);
  const Value first(static_cast<double>(specimen_at(1)));
  EXPECT_EQ(seen[0], first);
  EXPECT_EQ(gr().get(control, "Value"), first);
  ASSERT_EQ(table->selectedItems().size(), 4);
  EXPECT_EQ(table->selectedItems().front()->row(), 1);
}

// A table in a window's corner, as the shape-space window has one below its scores, leaves the
// drawing beside it to the pointer: the controls' panel does not grow over the axes to hold it.
TEST_F(SampleTableWindow, TheDrawingBesideATableStaysUnderThePointer) {
  const Handle fig = gr().figure(6);
  gr().set(fig, "Units", Value("pixels"));
  gr().set(fig, "Position", Value(row({50, 50, 900, 600})));
  const Handle ax = gr().create("axes", fig);
  gr().set(ax, "Units", Value("pixels"));
  gr().set(ax, "Position", Value(row({20, 20, 420, 500})));
  const Handle label = gr().create("uicontrol", fig);  // a control along the top, as there
  gr().set(label, "Style", Value("text"));
  gr().set(label, "Position", Value(row({20, 560, 300, 20})));
  const Handle corner = add_sample_table(session, fig, space, row({460, 20, 420, 300}));
  gr().set_current_figure(main);
  backend.drawnow();
  auto* window = dynamic_cast<FigureWindow*>(backend.window(fig));
  ASSERT_NE(window, nullptr);
  const double height = gr().pixel_position(fig)(3);
  for (const Row& p : {Row(row({230, 270})), Row(row({430, 500})), Row(row({700, 500}))}) {
    const QPoint at(static_cast<int>(p(0)), static_cast<int>(height - p(1)));
    EXPECT_EQ(window->surface()->childAt(at), window->widget(ax)) << p(0) << ", " << p(1);
  }
  QWidget* table_widget = backend.widget(corner);
  ASSERT_NE(table_widget, nullptr);
  EXPECT_TRUE(table_widget->isVisible());
  const QPoint in_table = table_widget->mapTo(window->surface(), QPoint(5, 40));
  EXPECT_TRUE(table_widget->isAncestorOf(window->surface()->childAt(in_table)));
}

}  // namespace
}  // namespace tav

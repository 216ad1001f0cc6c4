// The real window, the real engine: clicking "Load" reads the chosen file and draws it.
#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>
#include <cstdlib>
#include <gtest/gtest.h>

#include "engine/session.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "shell/callback_runner.h"
#include "shell/main_window.h"
#include "shell/qt/qt_backend.h"
#include "support/test_support.h"

namespace tav {
namespace {

TEST(MainWindow, ClickingLoadReadsTheChosenSampleAndDrawsIt) {
  Session session;
  QtBackend backend(session.runtime);
  EngineState& state = session.state;
  install_callback_runner(session);
  ConsoleCapture console;
  // The backend is drawn once before screensize on object 0 is set to a 1920 by 1080 screen, so
  // the main window opens against that size.
  backend.drawnow();
  session.objects().set(0, "screensize", Value(row({1, 1, 1920, 1080})));
  const Handle fig = open_main_window(session.runtime);
  backend.drawnow();
  // Stays -1 unless a child of the window carries the Load callback; the ASSERT below then stops
  // the test before any widget lookup.
  Handle load = -1;
  for (Handle h : session.objects().listing(fig))
    if (session.objects().get(h, "Callback") == Value(List{"zidudezu", "Load"})) load = h;
  ASSERT_GT(load, 0);
  // Queued before the click, so the file the Load callback asks for is shells.txt in the examples
  // folder.
  backend.answers.push_back(FileChoice{"shells.txt", tav::test::source_dir() + "/examples/"});
  auto* button = qobject_cast<QAbstractButton*>(backend.widget(load));
  ASSERT_NE(button, nullptr);
  button->click();
  backend.drawnow();

  EXPECT_EQ(state.sample.rows(), 40);
  size_t stars = 0;
  for (Handle c : session.objects().children(session.objects().gca()))
    if (session.objects().type(c) == "line" && session.objects().get(c, "Marker") == Value("*"))
      stars += static_cast<size_t>(session.objects().get(c, "XData").matrix().size());
  // Each starred line adds its XData length, so the total must cover every landmark of every
  // specimen: 40 times 32 is 1280.
  EXPECT_EQ(stars, 40u * 32u);
  auto* status =
      qobject_cast<QLabel*>(backend.widget(session.objects().find_by_tag("FileBox").at(0)));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text().toStdString(),
            "File: shells.txt as numeric rows \n  40 Specimens \n  32 Landmarks");

  // The picture of the window in the README: the sample with its protocol and curves.
  if (const char* picture = std::getenv("TAV_WINDOW_PICTURE")) {
    // Both controls read 1.0 before the protocol is loaded, so the drawing that follows is made
    // with them on.
    for (const char* tag : {"CurveButton", "IterBox"})
      session.objects().set(session.objects().find_by_tag(tag).at(0), "Value", Value(1.0));
    for (Handle h : session.objects().listing(fig)) {
      if (session.objects().get(h, "Callback") == Value(List{"zidudezu", "LoadProtocol"})) {
        // As with Load, the answer is queued before the click that asks for it.
        backend.answers.push_back(
            FileChoice{"shells_protocol.txt", tav::test::source_dir() + "/examples/"});
        backend.drawnow();
        qobject_cast<QAbstractButton*>(backend.widget(h))->click();
      }
    }
    backend.drawnow();
    size_t dotted = 0;
    for (Handle c : session.objects().children(session.objects().gca()))
      if (session.objects().type(c) == "line" &&
          session.objects().get(c, "LineStyle") == Value(":"))
        ++dotted;
    EXPECT_EQ(dotted, 2u);  // the closed outline and the open ridge
    // The window is saved as an image to the path in TAV_WINDOW_PICTURE; a failed save fails the
    // test.
    EXPECT_TRUE(backend.window(fig)->grab().save(picture));
  }
}

}  // namespace
}  // namespace tav

// The engine's typed functions on a session, called as the batch tool calls them: no figure, no
// controls, no dialog answers.
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/session.h"
#include "support/test_support.h"

namespace tav::test {
namespace {
using ::testing::HasSubstr;

// Reads the whole file as raw bytes, with no line-end translation, so saved results can be
// compared byte for byte with the kept files; a file that cannot be opened reads as an empty
// string.
std::string bytes_of_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a fresh Session, an observer and its own temporary folder, so no state or file
// carries over from one test to the next.
class EngineApi : public ::testing::Test {
 protected:
  // Ends every iterated run after its first pass, as the window's Stop does.
  class StopAfterFirstPass : public RunObserver {
   public:
    // Answering yes at every check makes an iterated run end at the first point it asks, which the
    // stop test expects to be after pass 1.
    bool stop_wanted() override { return true; }
  };

  // The sample goes in before the protocol, whose point numbers are checked against the loaded
  // data, as the refusal of a protocol naming point 99 shows.
  void load_shells() {
    load_sample(session, examples_dir() + "shells.txt");
    load_protocol(session, examples_dir() + "shells_protocol.txt");
  }
  // Writes in binary mode so the text's line ends reach the file unchanged; the unnamed stream is
  // closed at the end of its statement, so the file is complete before its path is returned.
  std::string file(const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name), std::ios::binary) << text;
    return dir.file(name);
  }

  Session session;
  RunObserver quiet;
  TempDir dir;
};

TEST_F(EngineApi, ALoadRunAndSaveWriteTheKeptBytesAndBuildNoFigure) {
  load_shells();
  // A bending run with the shells protocol; the report carries the mode asked for and whether it
  // converged.
  const RunReport report = run(session, {RunMode::bending}, quiet);
  EXPECT_EQ(report.mode, RunMode::bending);
  EXPECT_TRUE(report.converged());
  save_result(session, Result::sample, dir.file("s.txt"));
  save_result(session, Result::reference_landmarks, dir.file("r.txt"));
  // Golden outputs kept for this sample, protocol and mode; any change in the numbers or in their
  // formatting fails the byte comparison.
  const std::string kept = data_path("golden/shells_bending/");
  EXPECT_EQ(bytes_of_file(dir.file("s.txt")), bytes_of_file(kept + "save.txt"));
  EXPECT_EQ(bytes_of_file(dir.file("r.txt")), bytes_of_file(kept + "reference_lm.txt"));
  // Object 0 has no children: the run and the saves built no figure.
  EXPECT_TRUE(session.objects().children(0).empty());
  export_drawing(session, dir.file("p.svg"));
  // The size only shows that a full drawing was written, not what it shows.
  EXPECT_GT(bytes_of_file(dir.file("p.svg")).size(), 10000u);
  EXPECT_TRUE(session.objects().children(0).empty());  // drawn for the export alone
}

// One session loads by path, the other by bytes plus a name, and their states must match field by
// field.
TEST_F(EngineApi, BytesLoadAsTheirFileDoes) {
  Session from_bytes;
  load_shells();
  load_reference(session, data_path("golden/shells_reference.txt"));
  // The name given with the bytes must yield the same loaded.file as the full path does in the
  // other session.
  load_sample_text(from_bytes, "shells.txt", bytes_of_file(examples_dir() + "shells.txt"));
  load_protocol_text(from_bytes, "shells_protocol.txt",
                     bytes_of_file(examples_dir() + "shells_protocol.txt"));
  load_reference_text(from_bytes, "shells_reference.txt",
                      bytes_of_file(data_path("golden/shells_reference.txt")));
  const EngineState &a = session.state, &b = from_bytes.state;
  EXPECT_EQ(a.loaded.rows, b.loaded.rows);
  EXPECT_EQ(a.loaded.file, b.loaded.file);
  EXPECT_EQ(a.loaded.trailing_text, b.loaded.trailing_text);
  EXPECT_EQ(a.protocol.kinds, b.protocol.kinds);
  EXPECT_EQ(a.protocol.curves.members, b.protocol.curves.members);
  EXPECT_EQ(a.reference, b.reference);
  // The plain consensus is computed at load, so it must also come out the same from bytes.
  EXPECT_EQ(a.plain_consensus, b.plain_consensus);
}

// A refused load raises one Error with the whole text and leaves the session as it was.
TEST_F(EngineApi, ARefusedLoadChangesNothing) {
  load_shells();
  // A distance run first, so that last_run and the results hold something a refused load could
  // disturb.
  run(session, {RunMode::distance}, quiet);
  const EngineState before = session.state;
  struct Refusal {
    const char* what;
    std::function<void()> load;
    const char* says;
  };
  const std::string ragged = file("ragged.txt", "1 2 3 4 5\n1 2 3\n");
  // A protocol whose second line names point 99, beyond the shells points.
  const std::string beyond = file("beyond.txt", "0 0 1 0\n1 0 99 1\n1 0 3 1\n1 0 4 0\n");
  // Two lines of seven values: two configurations where a reference must be one.
  const std::string two = file("two.txt", "1 2 3 4 5 6 7\n1 2 3 4 5 6 7\n");
  const Refusal refusals[] = {
      {"ragged sample", [&] { load_sample(session, ragged); }, "line 2"},
      {"missing sample", [&] { load_sample(session, dir.file("absent.txt")); }, "absent.txt"},
      {"protocol beyond the data", [&] { load_protocol(session, beyond); }, "names point 99"},
      {"two references", [&] { load_reference(session, two); }, "holds 2 configurations"},
  };
  // Every refusal is compared with the same earlier state, so each one must leave all these fields
  // untouched, whatever ran before it.
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    // The throw must be an Error whose message holds the expected phrase.
    EXPECT_THAT(r.load, ::testing::ThrowsMessage<Error>(HasSubstr(r.says)));
    EXPECT_EQ(session.state.loaded.rows, before.loaded.rows);
    EXPECT_EQ(session.state.sample, before.sample);
    EXPECT_EQ(session.state.reference, before.reference);
    EXPECT_EQ(session.state.protocol.kinds, before.protocol.kinds);
    EXPECT_EQ(session.state.last_run.mode_text, before.last_run.mode_text);
  }
  EXPECT_THAT([&] { load_sample(session, ragged); },
              ::testing::ThrowsMessage<Error>(HasSubstr("nothing was loaded")));
}

// A Stop is a way a run ends, not an error: the results from before the run are kept.
TEST_F(EngineApi, AStoppedRunEndsStoppedAndKeepsTheEarlierResults) {
  load_shells();
  // Results of a finished distance run, which the stopped run must not replace.
  run(session, {RunMode::distance}, quiet);
  const Matrix sample = session.state.sample, reference = session.state.reference;
  StopAfterFirstPass stop;
  const RunReport report = run(session, {RunMode::iterated_bending}, stop);
  EXPECT_EQ(report.end, RunEnd::stopped);
  EXPECT_FALSE(report.converged());
  EXPECT_EQ(report.passes, 1);
  EXPECT_THAT(report.ending, HasSubstr("stopped by the user after pass 1"));
  EXPECT_EQ(session.state.sample, sample);
  EXPECT_EQ(session.state.reference, reference);
  // last_run still describes the earlier distance run, since the stopped run does not replace it.
  EXPECT_EQ(session.state.last_run.mode, RunMode::distance);
}

// Without a protocol the run takes the plain consensus Load computed; a second run computes it
// again and gives the same results.
TEST_F(EngineApi, APlainRunWithoutAProtocolGivesTheSameResultsTwice) {
  load_sample(session, examples_dir() + "shells.txt");
  run(session, {RunMode::bending}, quiet);
  const Matrix first = session.state.sample, consensus = session.state.reference;
  // Run again on the state the first run left, to show that state does not feed into the second
  // run.
  run(session, {RunMode::bending}, quiet);
  EXPECT_EQ(session.state.sample, first);
  EXPECT_EQ(session.state.reference, consensus);
  // Bending was asked for, but without a protocol the run is recorded as plain.
  EXPECT_EQ(session.state.last_run.mode, RunMode::plain);
}

// run_options turns the window's four check boxes into a mode; these five cases fix that no_align
// outranks every other box, that distance with reference and without iterate gives the
// onto-reference mode, and that without distance iterate picks iterated bending.
TEST_F(EngineApi, TheCheckBoxesSelectTheMode) {
  struct Choice {
    bool no_align, distance, iterate, reference;
    RunMode mode;
  };
  for (const Choice& c : {Choice{true, true, true, true, RunMode::plain},
                          Choice{false, true, true, false, RunMode::distance},
                          Choice{false, true, false, true, RunMode::distance_onto_reference},
                          Choice{false, false, true, true, RunMode::iterated_bending},
                          Choice{false, false, false, false, RunMode::bending}})
    EXPECT_EQ(run_options(c.no_align, c.distance, c.iterate, c.reference).mode, c.mode);
}

TEST_F(EngineApi, AResultThatIsNotThereIsRefusedAndNothingIsWritten) {
  // missing_result gives the reason a result cannot be had, or nullopt when it can.
  EXPECT_THAT(missing_result(session, Result::sample), ::testing::Optional(HasSubstr("no sample")));
  EXPECT_THAT([&] { save_result(session, Result::reference, dir.file("r.txt")); },
              ::testing::ThrowsMessage<Error>(HasSubstr("nothing was written")));
  EXPECT_THAT([&] { export_drawing(session, dir.file("p.svg")); },
              ::testing::ThrowsMessage<Error>(HasSubstr("nothing was written")));
  // The temporary folder stays empty: neither refused write left a file behind.
  EXPECT_TRUE(dir.entries().empty());
  load_sample(session, examples_dir() + "shells.txt");
  // Once a sample is loaded it is no longer missing, while the protocol sliders still are.
  EXPECT_EQ(missing_result(session, Result::sample), std::nullopt);
  EXPECT_THAT(missing_result(session, Result::protocol_sliders),
              ::testing::Optional(HasSubstr("no protocol")));
}

}  // namespace
}  // namespace tav::test

/*
 * Tests how the engine loads TPS landmark files. Several spellings of one sample must give the
 * same data as a rows file, and warnings must reach both the backend messages and the console.
 * Malformed files must be refused with the file, line and cause named, leaving the earlier sample
 * unchanged. Each test drives the EngineTest fixture through act, then inspects engine_state,
 * backend.messages and the captured console. Other loaders are checked against TPS input too: rows
 * files carry no IDs, LoadReference accepts a TPS file and LoadProtocol refuses one.
 */
#include "formats/tps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "formats/files.h"
#include "support/test_support.h"

namespace tav::test {
namespace {
using ::testing::HasSubstr;

// Builds the path of a TPS test file under the tps data folder; for example, tps("crlf.tps") gives
// data_path("tps/crlf.tps").
std::string tps(const std::string& name) { return data_path("tps/" + name); }

// The same two specimens (four landmarks, two curves of two points) in several spellings load
// to the DATA of the rows file that lists landmarks, curve points and centroid size.
class TpsSpellings : public EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TpsSpellings, LoadGivesTheDataOfTheSameSampleAsRows) {
  act("Load", tps(GetParam()));
  const EngineState& s = engine_state();
  EXPECT_EQ(s.sample, read_data_file(tps("curves_rows.txt")).x);
  // The first specimen carries ID=wing_a and the second has no ID, which is kept as an empty
  // string.
  EXPECT_EQ(s.loaded.ids, (std::vector<std::string>{"wing_a", ""}));
  // Eight per specimen: four landmarks plus two curves of two points each, 4 + 2 * 2 = 8.
  EXPECT_THAT(status("FileBox"), HasSubstr("8 Landmarks"));
  // Any message at all fails the test, and the streamed joined_lines shows what was said.
  EXPECT_TRUE(backend.messages.empty()) << joined_lines(backend.messages);
}

INSTANTIATE_TEST_SUITE_P(Files, TpsSpellings,
                         ::testing::Values("curves.tps", "crlf.tps", "tabs_blank_lines.tps"),
                         [](const auto& i) {
                           // Names each instance after its file name up to the first dot, so
                           // "tabs_blank_lines.tps" becomes tabs_blank_lines; gtest names cannot
                           // hold a dot.
                           std::string n = i.param;
                           return n.substr(0, n.find('.'));
                         });

TEST_F(EngineTest, LoadShowsTheTpsWarningsOnTheConsoleAndInABox) {
  act("Load", tps("scale_mixed.tps"));
  // The mixed scales give exactly one warning, and the console capture must repeat its text word
  // for word.
  ASSERT_EQ(backend.messages.size(), 1u);
  EXPECT_THAT(backend.messages[0], HasSubstr("no scale was applied"));
  EXPECT_THAT(capture->text(), HasSubstr(backend.messages[0]));
  // The warning does not stop the load: all three specimens of the file are read.
  EXPECT_EQ(engine_state().sample.rows(), 3);
}

// One refusal case: the instance name, the data file, the line the message must name and the
// phrases it must hold.
struct TpsCase {
  const char* name;
  const char* file;
  long line;
  std::vector<std::string> says;
};

class TpsRefusal : public EngineTest, public ::testing::WithParamInterface<TpsCase> {};

TEST_P(TpsRefusal, LoadStopsNamingFileLineAndCause) {
  const TpsCase& c = GetParam();
  // A valid file is loaded first so the refused load can be shown to leave that sample in place;
  // clearing the messages drops whatever the first load said.
  act("Load", tps("curves.tps"));
  const Matrix before = engine_state().sample;
  backend.messages.clear();
  act("Load", tps(c.file));
  const std::string said = refusal();
  EXPECT_THAT(said, HasSubstr("file " + tps(c.file) + ", line " + std::to_string(c.line) + ": "));
  for (const std::string& s : c.says) EXPECT_THAT(said, HasSubstr(s));
  // A refused file changes nothing: the sample equals the one read from curves.tps.
  EXPECT_EQ(engine_state().sample, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TpsRefusal,
    ::testing::Values(
        TpsCase{"three_dimensional", "lm3.tps", 1, {"three-dimensional"}},
        TpsCase{"landmark_count_differs",
                "landmark_count.tps",
                5,
                {"specimen 2 (ID=wing_2)", "LM=3 where specimen 1 has LM=2"}},
        TpsCase{"curve_points_differ",
                "curve_points.tps",
                16,
                {"specimen 2 (IMAGE=b.jpg)", "POINTS=3 in curve 2 where specimen 1 has POINTS=2"}},
        TpsCase{"curve_count_differs",
                "curve_count.tps",
                8,
                {"specimen 2 has 0 curves where specimen 1 has 1"}},
        TpsCase{"key_among_points",
                "too_few_points.tps",
                4,
                {"after 2 of the 3 landmarks that LM=3 on line 1"}},
        TpsCase{"file_ends_among_points",
                "file_ends.tps",
                3,
                {"the file ends after 2 of the 3 landmarks"}},
        TpsCase{"more_points_than_announced",
                "extra_points.tps",
                4,
                {"more point lines than LM=2 on line 1"}},
        TpsCase{"decimal_comma",
                "decimal_comma.tps",
                2,
                {"\"1,5\" is not a number", "decimals with a point"}},
        TpsCase{"three_values", "three_values.tps", 2, {"holds x and y, this one holds 3 values"}},
        TpsCase{"unknown_key", "unknown_key.tps", 4, {"unknown key OUTLINES="}},
        TpsCase{"scale_not_a_number", "bad_scale.tps", 4, {"SCALE= \"abc\" is not a number"}},
        TpsCase{"negative_scale", "negative_scale.tps", 4, {"SCALE=-1 is not a positive"}},
        TpsCase{"count_not_a_number",
                "bad_count.tps",
                1,
                {"LM= needs a whole number of points, found \"two\""}},
        TpsCase{"no_points", "no_points.tps", 1, {"holds no points"}},
        // A key that says one thing of a specimen, given twice with two values: which holds is
        // unknown, so neither is taken.
        TpsCase{"scale_twice",
                "scale_twice.tps",
                6,
                {"specimen 1 (ID=a): SCALE=\"3\" here, but line 4 gives SCALE=\"2\"",
                 "give SCALE= once per specimen"}},
        TpsCase{"id_twice",
                "id_twice.tps",
                10,
                {"specimen 2 (ID=b): ID=\"c\" here, but line 8 gives ID=\"b\""}},
        TpsCase{"image_twice",
                "image_twice.tps",
                5,
                {"IMAGE=\"b.jpg\" here, but line 4 gives IMAGE=\"a.jpg\""}},
        TpsCase{"count_too_large",
                "count_too_large.tps",
                1,
                {"LM=1000000000 is too large: a count of points is at most 999999999"}}),
    [](const auto& i) { return std::string(i.param.name); });

// The same value given twice (SCALE=2 and SCALE=2.0, one ID twice) says nothing new.
TEST_F(EngineTest, AKeyRepeatedWithTheSameValueIsRead) {
  act("Load", tps("same_value_twice.tps"));
  EXPECT_TRUE(backend.messages.empty()) << joined_lines(backend.messages);
  EXPECT_EQ(engine_state().loaded.ids, (std::vector<std::string>{"a", "b"}));
  // The first four values are x and y of the first two points, (0,0) and (2,0).
  EXPECT_EQ(engine_state().sample.row(0).head(4), row({0, 0, 2, 0}));
}

// An ID holding an escape sequence is named in a warning with its control characters escaped,
// so that the warning cannot clear the user's terminal.
TEST_F(EngineTest, ControlCharactersOfAnIdAreShownEscapedInWarnings) {
  act("Load", tps("id_control_characters.tps"));
  ASSERT_EQ(backend.messages.size(), 1u);
  EXPECT_THAT(backend.messages[0], HasSubstr("without one: specimen 1 (ID=\\x1B[2J)"));
  // Neither the message nor the console may hold the raw escape byte 0x1B.
  EXPECT_EQ(backend.messages[0].find('\x1B'), std::string::npos);
  EXPECT_EQ(capture->text().find('\x1B'), std::string::npos);
  EXPECT_EQ(engine_state().loaded.ids.front(), "\x1B[2J");  // the ID itself is kept as read
}

TEST_F(EngineTest, RowsFilesReadAsBeforeAndCarryNoIds) {
  act("Load", tps("curves.tps"));
  act("Load", tps("curves_rows.txt"));
  // Loading a rows file after a TPS one leaves no IDs behind.
  EXPECT_TRUE(engine_state().loaded.ids.empty());
  // The reader itself marks the rows file as not TPS.
  EXPECT_FALSE(read_data_file(tps("curves_rows.txt")).tps);
}

TEST_F(EngineTest, LoadReferenceReadsATpsReference) {
  act("Load", tps("curves.tps"));
  act("LoadReference", tps("reference.tps"));
  // The reference file holds one specimen, matching the first row of the rows data.
  EXPECT_EQ(engine_state().reference, read_data_file(tps("curves_rows.txt")).x.topRows(1));
  EXPECT_TRUE(backend.messages.empty()) << joined_lines(backend.messages);
}

TEST_F(EngineTest, LoadProtocolRefusesATpsFile) {
  act("Load", tps("curves.tps"));
  act("LoadProtocol", tps("curves.tps"));
  // The refused protocol leaves no rows, and exactly one message names the file's real kind.
  EXPECT_EQ(engine_state().protocol.rows.size(), 0);
  ASSERT_EQ(backend.messages.size(), 1u);
  EXPECT_THAT(backend.messages[0], HasSubstr("is a TPS landmark file, not a curve protocol"));
}

}  // namespace
}  // namespace tav::test

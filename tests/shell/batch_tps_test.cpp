// The batch tool with TPS files: a suggested protocol, the processed sample back as TPS.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

#include "batch_fixture.h"
#include "formats/files.h"
#include "platform/backend.h"
#include "platform/error.h"
#include "shell/batch.h"
#include "support/test_support.h"

namespace tav::test {
namespace {
using ::testing::HasSubstr;
namespace fs = std::filesystem;

const std::string wings = data_path("tps/wings.tps");  // 3 landmarks, one curve of 6 points

class BatchTps : public BatchTest {
 protected:
  void SetUp() override { temp.enter(); }  // names relative to the test's folder
  static Matrix coordinates(const Matrix& x) { return x.leftCols(x.cols() - 1); }
  // The centroid_size column of a --save-scores table.
  static std::vector<double> centroid_sizes(const std::string& table) {
    std::ifstream in(table);
    std::vector<double> sizes;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
      const size_t first = line.find(',');
      sizes.push_back(std::stod(line.substr(first + 1, line.find(',', first + 1) - first - 1)));
    }
    return sizes;
  }
};

// The two commands of the user's guide: suggest a protocol, then run with it and write TPS.
TEST_F(BatchTps, SuggestedProtocolRunsAndTheTpsResultReadsBackAsTheRowsResult) {
  ASSERT_EQ(run({"--data", wings, "--suggest-protocol", "protocol.txt"}), 0) << errors;
  const Matrix p = read_data_file("protocol.txt").x;
  ASSERT_EQ(p.rows(), 9);
  for (Index r = 0; r < p.rows(); ++r) {
    const bool landmark = r < 3;
    EXPECT_EQ(p.row(r),
              row({landmark ? 0.0 : 1.0, 0, static_cast<double>(r + 1), landmark ? 0.0 : 1.0}));
  }

  ASSERT_EQ(run({"--data", wings, "--protocol", "protocol.txt", "--save-tps", "out.tps", "--save",
                 "out.txt", "--digits", "8"}),
            0)
      << errors;
  const DataFile tps = read_data_file("out.tps"), rows = read_data_file("out.txt");
  ASSERT_TRUE(tps.tps);
  EXPECT_EQ(coordinates(tps.x),
            coordinates(rows.x));  // the same numbers, written with the same digits
  EXPECT_EQ(tps.specimen_ids, (std::vector<std::string>{"w1", "w2", "w3", "w4", "5"}));
}

// A curve block of no points gets no curve code: the codes of the suggestion run without a gap,
// so the protocol loads and runs.
TEST_F(BatchTps, SuggestionSkipsACurveBlockOfNoPointsAndRuns) {
  const std::string data = data_path("tps/empty_curve.tps");  // 3 landmarks, blocks of 0 and 6
  ASSERT_EQ(run({"--data", data, "--suggest-protocol", "protocol.txt"}), 0) << errors;
  const Matrix p = read_data_file("protocol.txt").x;
  ASSERT_EQ(p.rows(), 9);
  EXPECT_EQ(p.col(0).transpose(), row({0, 0, 0, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(run({"--data", data, "--protocol", "protocol.txt", "--save", "out.txt"}), 0) << errors;
  EXPECT_EQ(read_data_file("out.txt").x.rows(), 4);
}

// SCALE=1e-170 makes every coordinate about 1e-169, whose squares are below the smallest
// normal double: the sample is superimposed as the unscaled one is, and its centroid sizes are
// the unscaled ones times the scale.
TEST_F(BatchTps, ATinyScaleGivesTheSuperimpositionOfTheUnscaledSample) {
  const std::vector<std::string> run_options = {"--protocol", "protocol.txt", "--distance",
                                                "--digits", "12"};
  ASSERT_EQ(run({"--data", wings, "--suggest-protocol", "protocol.txt"}), 0) << errors;
  std::vector<std::string> ordinary = {"--data",       wings,           "--save",
                                       "ordinary.txt", "--save-scores", "ordinary.csv"};
  std::vector<std::string> tiny = {
      "--data", data_path("tps/tiny_scale.tps"), "--save", "tiny.txt", "--save-scores", "tiny.csv"};
  ordinary.insert(ordinary.end(), run_options.begin(), run_options.end());
  tiny.insert(tiny.end(), run_options.begin(), run_options.end());
  ASSERT_EQ(run(ordinary), 0) << errors;
  ASSERT_EQ(run(tiny), 0) << errors;
  const Matrix a = read_data_file("ordinary.txt").x, b = read_data_file("tiny.txt").x;
  ASSERT_EQ(a.rows(), b.rows());
  EXPECT_LT((coordinates(a) - coordinates(b)).cwiseAbs().maxCoeff(), 1e-10);
  const std::vector<double> sizes_a = centroid_sizes("ordinary.csv"),
                            sizes_b = centroid_sizes("tiny.csv");
  ASSERT_EQ(sizes_a.size(), 5u);
  ASSERT_EQ(sizes_b.size(), 5u);
  for (size_t i = 0; i < sizes_a.size(); ++i)
    EXPECT_NEAR(sizes_b[i] / 1e-170, sizes_a[i], 1e-9 * sizes_a[i]) << i;
}

struct DigitsCase {
  const char* name;
  std::vector<std::string> option;
  int digits;
};

class BatchTpsDigits : public BatchTps, public ::testing::WithParamInterface<DigitsCase> {};

TEST_P(BatchTpsDigits, CoordinatesReadBackToTheDigitsWritten) {
  ASSERT_EQ(run({"--data", wings, "--save", "exact.txt", "--digits", "17"}), 0) << errors;
  std::vector<std::string> args{"--data", wings, "--save-tps", "out.tps"};
  args.insert(args.end(), GetParam().option.begin(), GetParam().option.end());
  ASSERT_EQ(run(args), 0) << errors;
  const Matrix exact = coordinates(read_data_file("exact.txt").x),
               back = coordinates(read_data_file("out.tps").x);
  ASSERT_EQ(back.rows(), exact.rows());
  ASSERT_EQ(back.cols(), exact.cols());
  for (Index i = 0; i < exact.rows(); ++i)
    for (Index c = 0; c < exact.cols(); ++c) {
      const double v = exact(i, c);
      const double unit =
          std::pow(10.0, std::floor(std::log10(std::fabs(v))) - GetParam().digits + 1);
      EXPECT_LE(std::fabs(back(i, c) - v), 0.5 * unit * (1 + 1e-9)) << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchTpsDigits,
                         ::testing::Values(DigitsCase{"ten_by_default", {}, 10},
                                           DigitsCase{"as_asked", {"--digits", "4"}, 4}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(BatchTps, SuggestProtocolRefusesRowsDataAndTheRunsOwnProtocol) {
  EXPECT_EQ(run({"--data", data_path("tps/curves_rows.txt"), "--suggest-protocol", "p.txt"}), 1);
  EXPECT_THAT(errors, HasSubstr("not a TPS file"));
  EXPECT_FALSE(fs::exists("p.txt"));
  try {
    parse_batch_options({"--data", wings, "--protocol", "p.txt", "--suggest-protocol", "./p.txt"});
    FAIL();
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("would overwrite the --protocol file"));
  }
}

// Loading moves the current folder to the data's folder; the other names still count from the
// folder the tool was started in.
TEST_F(BatchTps, NamesAreTakenFromTheStartingFolder) {
  fs::create_directories("sub");
  fs::copy_file(wings, "sub/wings.tps");
  {  // the first specimen: a user reference is one configuration
    std::ifstream in(wings);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::ofstream("reference.tps") << text.substr(0, text.find("LM=", 1));
  }
  ASSERT_EQ(
      run({"--data", "sub/wings.tps", "--reference", "reference.tps", "--save-tps", "out.tps"}), 0)
      << errors;
  EXPECT_TRUE(fs::exists(dir / "out.tps"));
  EXPECT_FALSE(fs::exists(dir / "sub" / "out.tps"));
}

}  // namespace
}  // namespace tav::test

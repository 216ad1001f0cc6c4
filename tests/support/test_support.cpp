/*
 * Implements the shared test helpers: fixture paths from build-time macros, line joining, matrix
 * comparison, and a per-test scratch folder. TempDir's constructor names the folder after the
 * running gtest test and the process id, deletes any leftover of that name, then creates it fresh.
 * The destructor first moves the working folder elsewhere when it lies inside, then removes
 * everything.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

namespace tav::test {

std::string source_dir() { return TAV_SOURCE_DIR; }
std::string data_dir() { return TAV_TEST_DATA; }
std::string examples_dir() { return source_dir() + "/examples/"; }
std::string data_path(const std::string& name) { return data_dir() + "/" + name; }

std::string joined_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

double max_abs_diff(const Matrix& a, const Matrix& b) {
  if (a.rows() != b.rows() || a.cols() != b.cols()) return std::numeric_limits<double>::infinity();
  // Same-shaped empty matrices return 0 here without reaching maxCoeff.
  if (a.size() == 0) return 0;
  return (a - b).cwiseAbs().maxCoeff();
}

TempDir::TempDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Outside a running test current_test_info is null, so a fixed name stands in.
  std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "no_test";
  for (char& c : name)
    if (c == '/') c = '_';
  // Parameterised names can be long: a folder name stays well below the system's limit.
  name = ("tavrel6_" + std::to_string(::getpid()) + "_" + name).substr(0, 120);
  path_ = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  // rfind at position 0 is a prefix test: when the working folder is path_ or below it, or cannot
  // be read, it moves to the system temp folder before removal.
  if (ec || cwd.string().rfind(path_.string(), 0) == 0)
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
  // The error_code overloads keep the destructor from throwing.
  std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempDir::entries() const {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(path_))
    out.push_back(e.path().filename().string());
  return out;
}

}  // namespace tav::test

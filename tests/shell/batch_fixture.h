#pragma once
// A batch run per call in a folder of the test's own: the tool's exit status, what it wrote on
// standard error, and the session it ran in.
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/session.h"
#include "shell/batch.h"
#include "support/test_support.h"

namespace tav::test {

class BatchTest : public ::testing::Test {
 protected:
  int run(const std::vector<std::string>& args) {
    std::ostringstream err;
    session = std::make_unique<Session>();
    const int status = run_batch(parse_batch_options(args), err, *session);
    errors = err.str();
    return status;
  }
  // A file of that name in the test's folder.
  std::string out(const char* name) const { return (dir / name).string(); }

  TempDir temp;  // the test's own folder
  const std::filesystem::path dir = temp.path();
  std::string errors;
  std::unique_ptr<Session> session;  // the last run's
};

}  // namespace tav::test

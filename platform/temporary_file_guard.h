#pragma once
// A temporary file that a save is writing must not outlive the program when the user ends it:
// while a guard lives, SIGTERM, SIGINT and SIGHUP first remove the file, then take their
// course (the handler that was there before, or the end of the program). A signal the
// program ignores stays ignored.
#include <string>

namespace tav {

class TemporaryFileGuard {
 public:
  explicit TemporaryFileGuard(const std::string& path);
  ~TemporaryFileGuard();
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

 private:
  int slot_;  // -1 when every slot was taken: the file is then left to the next save's sweep
};

}  // namespace tav

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <pthread.h>
#include <unistd.h>
#include <utility>

#include "platform/error.h"
#include "platform/save_target.h"
#include "platform/shown_name.h"

namespace tav {
namespace {

// While it lives, a write into a pipe whose reader has gone fails with EPIPE instead of ending
// the program by SIGPIPE; the signal such a write raised is taken back before the mask is.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~PipeSignalHeld() {
    sigset_t pending;
    if (!sigismember(&before_, SIGPIPE) && sigpending(&pending) == 0 &&
        sigismember(&pending, SIGPIPE)) {
      const timespec now{0, 0};
      sigtimedwait(&pipe_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_, before_;
};

// Writes every byte of `bytes` into `fd`; returns how many reached it and the error that
// stopped it (0 when none).
std::pair<size_t, int> write_all(int fd, std::string_view bytes) {
  const PipeSignalHeld held;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {done, n < 0 ? errno : EIO};
    done += static_cast<size_t>(n);
  }
  return {done, 0};
}

[[noreturn]] void refuse(const std::string& path, std::string_view bytes, size_t done, int err) {
  throw Error("cannot write " + shown_name(path) + ": " + std::strerror(err) +
              (done == 0 ? "; nothing was written"
                         : "; only the first " + std::to_string(done) + " of " +
                               std::to_string(bytes.size()) + " bytes were written"));
}

}  // namespace

void write_in_place(const std::string& path, std::string_view bytes) {
  int fd = -1;
  do fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) refuse(path, bytes, 0, errno);
  auto [done, err] = write_all(fd, bytes);
  if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  if (err != 0) refuse(path, bytes, done, err);
}

void write_to_stream(int fd, const std::string& path, std::string_view bytes) {
  // What the program printed before the save comes first in the stream.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const auto [done, err] = write_all(fd, bytes);
  if (err != 0) refuse(path, bytes, done, err);
}

}  // namespace tav

#include "platform/save_target.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/shown_name.h"

namespace tav {
namespace {

// The most symbolic links a name may lead through, as the system counts them.
constexpr int kMostLinks = 40;

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISBLK(mode)) return "a block device (a disk or a partition)";
  if (S_ISSOCK(mode)) return "a socket";
  return "neither a regular file nor a device or pipe to write into";
}

[[noreturn]] void refuse(const std::string& path, int err) {
  throw Error("cannot write " + shown_name(path) + ": " + std::strerror(err) +
              "; nothing was written");
}

// The name the link at `link` holds, taken from the link's own folder when it is relative;
// nullopt when `link` is no symbolic link (or does not exist). A loop met in a folder on the
// way is refused with the system's reason, reported for `shown`.
std::optional<std::string> link_target(const std::string& link, const std::string& shown) {
  struct stat st {};
  if (::lstat(link.c_str(), &st) != 0) {
    if (errno == ELOOP) refuse(shown, ELOOP);
    return std::nullopt;
  }
  if (!S_ISLNK(st.st_mode)) return std::nullopt;
  char buf[PATH_MAX];
  const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
  if (n <= 0) return std::nullopt;
  const std::string target(buf, static_cast<size_t>(n));
  if (target[0] == '/') return target;
  const size_t slash = link.find_last_of('/');
  return slash == std::string::npos ? target : link.substr(0, slash + 1) + target;
}

// The descriptor one of the stream names stands for, compared as written.
std::optional<int> descriptor_named(const std::string& path) {
  const std::string p = std::filesystem::path(path).lexically_normal().string();
  if (p == "/dev/stdin") return 0;
  if (p == "/dev/stdout") return 1;
  if (p == "/dev/stderr") return 2;
  for (const std::string folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (p.size() <= folder.size() || p.compare(0, folder.size(), folder) != 0) continue;
    int fd = -1;
    const char* end = p.data() + p.size();
    const auto [at, ec] = std::from_chars(p.data() + folder.size(), end, fd);
    if (ec == std::errc() && at == end && fd >= 0) return fd;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> named_stream(const std::string& path) {
  std::string p = path;
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    if (const std::optional<int> fd = descriptor_named(p)) return fd;
    try {
      const std::optional<std::string> next = link_target(p, path);
      if (!next) return std::nullopt;
      p = *next;
    } catch (const Error&) {
      return std::nullopt;  // the save refuses the loop itself
    }
  }
  return std::nullopt;
}

SaveTarget save_target(const std::string& path) {
  if (named_stream(path)) return SaveTarget::stream;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return SaveTarget::replace;
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return SaveTarget::in_place;
  throw Error("cannot write " + shown_name(path) + ": it is " + kind_of(st.st_mode) +
              "; choose a file name; nothing was written");
}

std::string replaced_file(const std::string& path) {
  std::string p = path;
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    const std::optional<std::string> next = link_target(p, path);
    if (!next) return p;
    p = *next;
  }
  refuse(path, ELOOP);
}

std::string landing_place(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path end = replaced_file(path);
  const fs::path folder = end.has_parent_path() ? end.parent_path() : fs::path(".");
  char buf[PATH_MAX];
  if (::realpath(folder.c_str(), buf)) return (fs::path(buf) / end.filename()).string();
  std::error_code ec;
  return fs::absolute(end, ec).lexically_normal().string();
}

}  // namespace tav

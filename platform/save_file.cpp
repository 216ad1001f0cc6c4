#include "platform/save_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/save_target.h"
#include "platform/shown_name.h"
#include "platform/temporary_file_guard.h"

namespace tav {
namespace {

// Temporary files are named ".tavrel6-<process id>-XXXXXX.tmp" in the target's folder.
const std::string kTempPrefix = ".tavrel6-";

std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// Removes temporary files that earlier saves into `folder` left when they were killed: those
// whose process no longer runs.
void remove_stale_temporaries(const std::string& folder) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.rfind(kTempPrefix, 0) != 0 || name.size() < 4 ||
        name.compare(name.size() - 4, 4, ".tmp") != 0)
      continue;
    const long pid = std::strtol(name.c_str() + kTempPrefix.size(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      std::remove((folder + name).c_str());
  }
  ::closedir(d);
}

std::string made_whole(const std::function<void(const TextSink&)>& write) {
  std::string text;
  write([&](std::string_view piece) { text += piece; });
  return text;
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Gives the finished temporary file `fd` the owner and group of the file `old` it replaces;
// false when a rename would still lose what `old` is: other hard links name it, or this user
// may not give a file its owner or group.
bool takes_identity_of(int fd, const struct stat& old) {
  if (old.st_nlink > 1) return false;
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
  return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

// Copies the `size` bytes of the finished temporary file `from` into `target` itself, so that
// it keeps its owner, group, mode and every hard link. The room is reserved first: a full disk
// leaves the file as it was.
void copy_in_place(const std::string& path, const std::string& target, int from, off_t size) {
  const int to = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  const auto fail = [&](int err, const char* left) {
    if (to >= 0) ::close(to);
    throw Error("cannot write " + shown_name(path) + ": " + std::strerror(err) + left);
  };
  if (to < 0) fail(errno, "; any earlier file is unchanged");
  if (::fallocate(to, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP)
    fail(errno, "; any earlier file is unchanged");
  char buf[1 << 16];
  for (off_t at = 0; at < size;) {
    const ssize_t got = ::pread(from, buf, sizeof buf, at);
    if (got <= 0) fail(got < 0 ? errno : EIO, "; the file was written in place and is incomplete");
    for (ssize_t put = 0; put < got;) {
      const ssize_t n = ::pwrite(to, buf + put, static_cast<size_t>(got - put), at + put);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) fail(n < 0 ? errno : EIO, "; the file was written in place and is incomplete");
      put += n;
    }
    at += got;
  }
  if (::ftruncate(to, size) != 0 || ::close(to) != 0)
    throw Error("cannot write " + shown_name(path) + ": " + std::strerror(errno) +
                "; the file was written in place and is incomplete");
}

}  // namespace

void save_file(const std::string& path, const std::function<void(const TextSink&)>& write) {
  switch (save_target(path)) {
    case SaveTarget::stream:
      // Made whole first: a text that fails half-way must not reach a stream, a device or a reader.
      write_to_stream(*named_stream(path), path, made_whole(write));
      return;
    case SaveTarget::in_place: write_in_place(path, made_whole(write)); return;
    case SaveTarget::replace: break;
  }
  const std::string target = replaced_file(path);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  const mode_t mode = exists ? old.st_mode & 07777 : new_file_mode();
  // A file made read-only is kept, even from a user (root) whom the system would let write it.
  if (exists && ((mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0))
    throw Error("cannot write " + shown_name(path) +
                ": the file exists and is read-only; choose another name "
                "or make it writable; nothing was written");
  const std::string folder = folder_of(target);
  remove_stale_temporaries(folder);
  std::string tmp = folder + kTempPrefix + std::to_string(::getpid()) + "-XXXXXX.tmp";
  const int fd = ::mkstemps(tmp.data(), 4);
  if (fd < 0)
    throw Error("cannot write " + shown_name(path) + ": " + std::strerror(errno) +
                " (is the folder writable?); nothing was written");
  const TemporaryFileGuard guard(tmp);
  std::FILE* f = ::fdopen(fd, "w");
  bool ok = f != nullptr;
  int err = ok ? 0 : errno;
  const TextSink put = [&](std::string_view piece) {
    if (ok && std::fwrite(piece.data(), 1, piece.size(), f) != piece.size())
      ok = false, err = errno;
  };
  const auto close_file = [&] { f ? std::fclose(f) : ::close(fd); };
  bool renamed_over = true;
  try {
    if (ok) write(put);
    if (ok && std::fflush(f) != 0) ok = false, err = errno;
    renamed_over = !exists || takes_identity_of(fd, old);
    // After the owner: a change of owner clears the set-user and set-group bits.
    if (ok && renamed_over && ::fchmod(fd, mode) != 0) ok = false, err = errno;
    if (ok && !renamed_over) copy_in_place(path, target, fd, ::lseek(fd, 0, SEEK_END));
  } catch (...) {
    close_file();
    std::remove(tmp.c_str());
    throw;
  }
  close_file();
  if (ok && renamed_over && std::rename(tmp.c_str(), target.c_str()) != 0) ok = false, err = errno;
  if (!ok || !renamed_over) std::remove(tmp.c_str());
  if (!ok)
    throw Error("cannot write " + shown_name(path) + ": " + std::strerror(err) +
                "; any earlier file is unchanged");
}

}  // namespace tav

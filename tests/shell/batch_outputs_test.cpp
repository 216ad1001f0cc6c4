// Where the batch tool's outputs land when their names are streams, links or files with more
// than one name: a named stream is written into, at its place; two names of one new file are
// refused; a chain or loop of links is refused and left as it was; a replaced file keeps its
// owner, group, mode and hard links; a save ended by a signal leaves no temporary file.
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "formats/files.h"
#include "platform/error.h"
#include "platform/parallel.h"
#include "shell/batch.h"
#include "support/test_support.h"

namespace tav::test {
namespace {
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

const std::string kShellsSample = examples_dir() + "shells.txt";

// The exit status the tool gives for `args`, as its main function gives it: 2 for arguments
// refused before any work. What it says goes to `said`.
int batch_status(const std::vector<std::string>& args, std::string& said) {
  std::ostringstream err;
  int status = kBatchBadArguments;
  try {
    status = run_batch(parse_batch_options(args), err);
  } catch (const Error& e) {
    err << e.what() << "\n";
  }
  said = err.str();
  return status;
}

// The wait status of a child process that runs `work` and exits with what it returns.
int in_child(const std::function<int()>& work) {
  std::cout.flush();
  const pid_t child = ::fork();
  if (child == 0) {
    set_thread_count(1);  // the parent's worker threads do not live on in the child
    int status = 100;
    try {
      status = work();
    } catch (...) {
    }
    ::_exit(status);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class BatchOutputs : public ::testing::Test {
 protected:
  // The table --save-scores writes for the example into a plain file.
  std::string plain_scores() {
    std::string said;
    EXPECT_EQ(batch_status({"--data", kShellsSample, "--save-scores", file("plain.csv")}, said), 0);
    return read(file("plain.csv"));
  }
  std::string file(const char* name) const { return temp.file(name); }
  TempDir temp;
  const fs::path dir = temp.path();
};

struct StreamCase {
  const char* name;
  int descriptor;       // the descriptor the named stream stands for
  const char* spelled;  // the output's name; "%d" stands for the descriptor, "link" a link to it
  int open_flags;       // how the descriptor's file is open: appending or not
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class NamedStream : public BatchOutputs, public ::testing::WithParamInterface<StreamCase> {};

// The earlier content of the file behind the stream stays, the table follows it where the stream
// stands, and the file is the same file afterwards (never renamed over).
TEST_P(NamedStream, IsWrittenIntoAtItsPlaceNeverReplaced) {
  const StreamCase& c = GetParam();
  const std::string table = plain_scores();
  ASSERT_FALSE(table.empty());
  const fs::path log = dir / "log.txt";
  std::ofstream(log) << "earlier line\n";
  struct stat before {};
  ASSERT_EQ(::stat(log.c_str(), &before), 0);
  std::string name = c.spelled;
  if (const size_t at = name.find("%d"); at != std::string::npos)
    name.replace(at, 2, std::to_string(c.descriptor));
  if (name == "link") {
    name = file("stream.csv");
    fs::create_symlink("/dev/fd/" + std::to_string(c.descriptor), name);
  }
  const int status = in_child([&] {
    const int fd = ::open(log.c_str(), O_WRONLY | c.open_flags);
    if (fd < 0 || ::lseek(fd, 0, SEEK_END) < 0 || ::dup2(fd, c.descriptor) < 0) return 101;
    std::string said;
    const std::vector<std::string> args{"--data", kShellsSample, "--quiet", "--save-scores", name};
    return batch_status(args, said);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read(log), "earlier line\n" + table);
  struct stat after {};
  ASSERT_EQ(::stat(log.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file behind the stream was replaced";
  if (std::string(c.spelled) == "link") {
    EXPECT_TRUE(fs::is_symlink(name));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, NamedStream,
    ::testing::Values(StreamCase{"stdout_appended", 1, "/dev/stdout", O_APPEND},
                      StreamCase{"stderr_appended", 2, "/dev/stderr", O_APPEND},
                      StreamCase{"descriptor_after_a_header", 7, "/dev/fd/%d", 0},
                      StreamCase{"proc_descriptor", 8, "/proc/self/fd/%d", O_APPEND},
                      StreamCase{"link_to_a_descriptor", 9, "link", 0}),
    [](const auto& i) { return std::string(i.param.name); });

// The program's own status lines on standard error stay, and the table comes after them.
TEST_F(BatchOutputs, StandardErrorKeepsTheStatusLinesBeforeTheTable) {
  const std::string table = plain_scores();
  const fs::path log = dir / "err.txt";
  std::ofstream(log) << "earlier line\n";
  const int status = in_child([&] {
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0 || ::dup2(fd, 2) < 0) return 101;
    return run_batch(parse_batch_options({"--data", kShellsSample, "--save-pca", "/dev/stderr",
                                          "--save-scores", file("s.csv")}),
                     std::cerr);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string text = read(log);
  EXPECT_THAT(text, StartsWith("earlier line\ntavrel6-batch: read "));
  EXPECT_THAT(text, HasSubstr("\ncomponent,eigenvalue,percent"));
  EXPECT_THAT(text, HasSubstr("wrote /dev/stderr (--save-pca)"));
}

// --pcs chooses what the shape-space picture shows: without the picture it is a usage error,
// found before anything is read or written.
TEST_F(BatchOutputs, ComponentsWithoutTheShapeSpacePictureAreAUsageError) {
  std::string said;
  EXPECT_EQ(batch_status({"--data", kShellsSample, "--pcs", "1,3", "--save", file("s.txt")}, said),
            2);
  EXPECT_THAT(said, HasSubstr("add --plot-shape-space F or leave --pcs out"));
  EXPECT_FALSE(fs::exists(file("s.txt")));
}

// Two outputs that are one file not yet written: through a folder link, and through a link
// to the other output's name. Refused before any work, as for files that exist.
TEST_F(BatchOutputs, TwoNamesOfOneNewFileAreRefusedBeforeAnyWork) {
  fs::create_directory(dir / "real");
  fs::create_directory_symlink(dir / "real", dir / "alias");
  fs::create_symlink("target.txt", dir / "dangling");
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {file("real/x.txt"), file("alias/x.txt")},
      {file("target.txt"), file("dangling")},
      {file("dangling"), file("target.txt")}};
  for (const auto& [first, second] : pairs) {
    std::string said;
    EXPECT_EQ(batch_status({"--data", kShellsSample, "--save", first, "--save-lm", second}, said),
              2)
        << first << " " << second;
    EXPECT_THAT(said, HasSubstr("would overwrite the --save file written by the same run"));
  }
  EXPECT_TRUE(fs::is_empty(dir / "real"));
  EXPECT_FALSE(fs::exists(dir / "target.txt"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
}

// A chain of 41 links and a loop of two: the system's reason, every link left a link, nothing
// written; the same from the save itself, which the window uses.
TEST_F(BatchOutputs, TooManyLinksAreRefusedAndNoLinkIsReplaced) {
  for (int i = 0; i < 41; ++i)
    fs::create_symlink("chain" + std::to_string(i + 1), dir / ("chain" + std::to_string(i)));
  fs::create_symlink("loop_b", dir / "loop_a");
  fs::create_symlink("loop_a", dir / "loop_b");
  for (const char* name : {"chain0", "loop_a"}) {
    std::string said;
    EXPECT_EQ(batch_status({"--data", kShellsSample, "--save", file(name)}, said), 2) << name;
    EXPECT_THAT(said, HasSubstr("Too many levels of symbolic links")) << name;
    EXPECT_THAT([&] { write_file_atomically(file(name), "1 2 3\n"); },
                ::testing::ThrowsMessage<Error>(HasSubstr("Too many levels of symbolic links")))
        << name;
  }
  size_t links = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    EXPECT_TRUE(fs::is_symlink(e.symlink_status())) << e.path() << " is no longer a link";
    ++links;
  }
  EXPECT_EQ(links, 43u);
  EXPECT_FALSE(fs::exists(dir / "chain41"));
}

// A chain of 40 links is what the system follows: the save goes through it to its end.
TEST_F(BatchOutputs, FortyLinksAreFollowedToTheFileAtTheirEnd) {
  for (int i = 0; i < 40; ++i)
    fs::create_symlink("chain" + std::to_string(i + 1), dir / ("chain" + std::to_string(i)));
  write_file_atomically(file("chain0"), "1 2 3\n");
  EXPECT_EQ(read(dir / "chain40"), "1 2 3\n");
  EXPECT_TRUE(fs::is_symlink(dir / "chain0"));
}

// A file with a second hard link is written in place: both names see the new text, and the
// two stay one file.
TEST_F(BatchOutputs, AFileWithAnotherHardLinkIsWrittenInPlace) {
  const std::string table = plain_scores();
  std::ofstream(dir / "a.csv") << "earlier\n";
  fs::create_hard_link(dir / "a.csv", dir / "b.csv");
  std::string said;
  EXPECT_EQ(batch_status({"--data", kShellsSample, "--save-scores", file("a.csv")}, said), 0)
      << said;
  EXPECT_EQ(read(dir / "a.csv"), table);
  EXPECT_EQ(read(dir / "b.csv"), table);
  EXPECT_EQ(fs::hard_link_count(dir / "a.csv"), 2u);
  EXPECT_TRUE(fs::equivalent(dir / "a.csv", dir / "b.csv"));
}

// Replaced by root, a file of another user keeps its owner, group and mode, so its owner can
// still read it.
TEST_F(BatchOutputs, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const fs::path target = dir / "theirs.csv";
  std::ofstream(target) << "earlier\n";
  ASSERT_EQ(::chown(target.c_str(), 4242, 4343), 0);
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  std::string said;
  EXPECT_EQ(batch_status({"--data", kShellsSample, "--save-scores", target.string()}, said), 0)
      << said;
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(st.st_gid, 4343u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_THAT(read(target), StartsWith("id,centroid_size"));
}

struct Ending {
  const char* name;
  int signal;
};

class EndedSave : public BatchOutputs, public ::testing::WithParamInterface<Ending> {};

// A save ended by the user half-way leaves neither the file nor its temporary file behind.
TEST_P(EndedSave, LeavesNoTemporaryFile) {
  const int signal = GetParam().signal;
  const int status = in_child([&] {
    write_file_atomically(file("out.txt"), [&](const TextSink& put) {
      put("1 2 3 4 5\n");
      ::raise(signal);
      put("6 7 8 9 10\n");
    });
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "the signal did not end the save";
  EXPECT_EQ(WTERMSIG(status), signal);
  EXPECT_EQ(temp.entries(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedSave,
                         ::testing::Values(Ending{"terminate", SIGTERM},
                                           Ending{"interrupt", SIGINT}, Ending{"hang_up", SIGHUP}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tav::test

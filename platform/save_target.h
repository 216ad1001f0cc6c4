#pragma once
// Where a save puts its bytes. A regular file, or a name not taken yet, is replaced whole: a
// temporary file beside it is renamed over it once written. A character device or a pipe
// (/dev/null, a terminal, a FIFO, or a symbolic link to one) is never renamed over: it is
// opened and written in place, as a shell's redirection writes it. A named stream of this
// process (/dev/stdout, /dev/stderr, /dev/fd/N, or a link to one) is written into the stream
// that is open, at its place, whatever file it leads to. Anything else is refused.
#include <optional>
#include <string>
#include <string_view>

namespace tav {

enum class SaveTarget { replace, in_place, stream };

// How a save writes `path`, following symbolic links. Raises Error ("cannot write ...;
// nothing was written") for a folder, a block device, a socket or another kind of file that
// is neither a regular file nor a device or pipe to write into.
SaveTarget save_target(const std::string& path);

// The descriptor `path` names as a stream of this process: 0, 1, 2 for /dev/stdin,
// /dev/stdout, /dev/stderr; N for /dev/fd/N and /proc/self/fd/N; the same for a symbolic link
// (or a chain of them) that leads to one of those names. nullopt for any other path.
std::optional<int> named_stream(const std::string& path);

// The file a save that replaces `path` renames over: path itself, or the name the symbolic
// links at path lead to (followed one by one to their end, also when that file does not exist
// yet), so that every link stays a link and the last target gets the text. More than 40 links
// in a row, or a loop of them, raise Error with the system's reason; no link is ever replaced.
std::string replaced_file(const std::string& path);

// Where a save of `path` lands: the resolved absolute folder and the name of replaced_file,
// so that two spellings of one new file (through a folder link, a dangling link) compare
// equal. Raises Error as replaced_file does.
std::string landing_place(const std::string& path);

// Opens `path` for writing (no creation, no rename) and writes every byte of `bytes` into it.
// Opening a FIFO waits for a reader, as a shell's redirection does. A reader that goes away
// is reported, not a signal that ends the program. Raises Error naming the file; it says
// whether nothing or only a part reached the file.
void write_in_place(const std::string& path, std::string_view bytes);

// Writes every byte of `bytes` into the open descriptor `fd` at its place (an appending
// stream appends), after what the process's own buffered streams hold; `path` names it in
// messages. Raises Error as write_in_place does.
void write_to_stream(int fd, const std::string& path, std::string_view bytes);

}  // namespace tav

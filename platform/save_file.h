#pragma once
// Saving a file whole or not at all, whatever the name leads to (platform/save_target.h).
#include <functional>
#include <string>
#include <string_view>

namespace tav {

// Receives the text of a file piece by piece, in order.
using TextSink = std::function<void(std::string_view)>;

// Writes what write(put) hands to put into `path`, whole or not at all. A regular file (or a
// new name) gets a temporary file in the same folder, renamed over it once every byte is
// written; a symbolic link is followed to its end and stays a link. A replaced file keeps its
// mode, owner and group; a file the user may not write is refused. A file whose identity a
// rename would lose (it has other hard links, or an owner or group this user cannot give a new
// file) is written in place instead, from the finished temporary file, once the room for it is
// reserved, so every name of it sees the new text. A device or a pipe is written in place, a
// named stream of the process into that stream (the text made whole first, in memory); a
// folder or another kind of file is refused. The temporary file is removed when the write
// fails, when write raises (the error goes on to the caller), and when SIGTERM, SIGINT or
// SIGHUP end the program; those a killed save left in the folder are removed too. Raises Error
// naming the file.
void save_file(const std::string& path, const std::function<void(const TextSink&)>& write);

}  // namespace tav

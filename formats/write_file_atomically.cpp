/*
 * Both overloads hand the writing to save_file; the string overload wraps the text in a writer
 * that puts it in one call.
 */
#include "formats/files.h"
#include "platform/save_file.h"

namespace tav {

void write_file_atomically(const std::string& path, const std::string& text) {
  save_file(path, [&](const TextSink& put) { put(text); });
}

void write_file_atomically(const std::string& path,
                           const std::function<void(const TextSink&)>& write) {
  save_file(path, write);
}

}  // namespace tav

/*
 * Wraps text in double quotes, doubling each inner quote as CSV does.
 */
#include "formats/formats.h"

namespace tav {

std::string quoted_text(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace tav

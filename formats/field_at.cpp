/*
 * Reads one CSV-style field from `start`, trying it first as quoted text and otherwise taking the
 * trimmed text up to the next separator.
 */
#include <algorithm>

#include "formats/line_fields.h"

namespace tav {

TableField field_at(std::string_view line, size_t start, char sep) {
  const size_t end = std::min(line.find(sep, start), line.size());
  TableField f;
  size_t open = start;
  while (open < end && is_white_space(line[open]) && line[open] != sep) ++open;
  if (open < end && line[open] == '"') {
    const size_t close = closing_quote(line, open, &f.text);
    size_t after = close == std::string_view::npos ? line.size() : close + 1;
    while (after < line.size() && is_white_space(line[after]) && line[after] != sep) ++after;
    // A quoted field's separator can lie past `end`, since `end` found a separator inside the
    // quotes, so `next` comes from `after`.
    if (close != std::string_view::npos && (after == line.size() || line[after] == sep)) {
      f.quoted = true;
      f.next = after + 1;
      return f;
    }
  }
  // Assigning here discards any text closing_quote appended: `"a"b,c` reads as `"a"b`.
  f.text = trimmed(line.substr(start, end - start));
  f.next = end + 1;
  return f;
}

}  // namespace tav

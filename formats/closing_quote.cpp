/*
 * Finds the closing quote of a quoted field opened at `open`, appending the field's text with each
 * doubled quote read as one; returns npos when the quote is never closed.
 */
#include "formats/line_fields.h"

namespace tav {

size_t closing_quote(std::string_view line, size_t open, std::string* text) {
  for (size_t i = open + 1; i < line.size(); ++i) {
    if (line[i] != '"') {
      if (text) *text += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '"') {
      if (text) *text += '"';
      ++i;
    } else {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace tav

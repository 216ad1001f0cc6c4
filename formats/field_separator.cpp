#include "formats/line_fields.h"

namespace tav {
namespace {

bool is_separator_candidate(char c) { return c == '\t' || c == ';' || c == ','; }

}  // namespace

char field_separator(std::string_view line) {
  // A separator inside a quoted field ("Smith, J") is text: where a field opens with a quote,
  // the quoted text is skipped whole.
  bool seen_tab = false, seen_semicolon = false, seen_comma = false;
  bool field_start = true;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (field_start && c == ' ') continue;
    if (field_start && c == '"') {
      field_start = false;
      if (const size_t close = closing_quote(line, i); close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    field_start = is_separator_candidate(c);
    seen_tab |= c == '\t';
    seen_semicolon |= c == ';';
    seen_comma |= c == ',';
  }
  return seen_tab ? '\t' : seen_semicolon ? ';' : seen_comma ? ',' : 0;
}

}  // namespace tav

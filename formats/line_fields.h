#pragma once
// A line split into its fields by the character rules of platform/parse.h (blanks, line ends,
// white space, what separates the numbers of a row): the words of the free-format readers (NTS,
// Morphologika, TPS), the point numbers of sliders tables and protocol rows, and the fields of a
// table whose first line names its columns (spreadsheet exports, MorphoJ text), split by the one
// separator that line chooses. The rows reader walks its bytes in place by the same rules.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/parse.h"

namespace tav {

// The tokens of `line`: the runs of characters between those `is_separator` takes, a run of
// separators counting as one, so that no token is empty.
std::vector<std::string> tokens(std::string_view line, bool (*is_separator)(char));

// The words of a free-format line: its tokens between white space.
std::vector<std::string> words(std::string_view line);

// s without the white space at either end.
std::string trimmed(std::string_view s);

// The first of tab, semicolon and comma that `line` holds outside quoted fields (in that
// order), or 0 for none: the separator of a table whose first line names its columns.
char field_separator(std::string_view line);

// One field of a table's line, read as CSV reads it. A field whose first character after white
// space is '"' and whose closing quote is followed (after white space) by the separator or the
// line's end is quoted: its text is what stands between the quotes, "" inside it one quote and
// the separator inside it part of the text, as spreadsheets and R write text. Any other field
// runs to the next separator, white space around it removed, quotes and all.
// The closing quote of the quoted text that opens with the '"' at `open`, "" inside it taken as
// one quote; npos when the line ends first. The text between the quotes is appended to `text`
// when it is given.
size_t closing_quote(std::string_view line, size_t open, std::string* text = nullptr);

struct TableField {
  std::string text;
  bool quoted = false;
  size_t next = 0;  // where the following field begins; past line.size() after the last field
};
TableField field_at(std::string_view line, size_t start, char sep);

// Whether `holds` is true of every field of `line` split by `sep` (field_at), asked field by
// field until it is false: a long line is never split whole.
bool every_field(std::string_view line, char sep,
                 const std::function<bool(const std::string&)>& holds);

// The fields of `line` split by `sep` (field_at); empty fields at the end of the line (a
// spreadsheet's trailing separators) dropped.
std::vector<std::string> split_fields(std::string_view line, char sep);

}  // namespace tav

/*
 * Tells a line of column names from a line of values: no field may spell a value, and some field
 * must hold a letter.
 */
#include <algorithm>
#include <cctype>

#include "formats/column_header.h"
#include "formats/line_fields.h"

namespace tav {

bool is_column_header(std::string_view line, char sep) {
  bool letter = false;
  // `&&` evaluates left to right, so `letter` is read only after every_field has run; a value
  // field ends the walk early, and the result is then false anyway.
  return every_field(line, sep,
                     [&](const std::string& f) {
                       letter |= std::any_of(f.begin(), f.end(),
                                             [](unsigned char c) { return std::isalpha(c); });
                       return !is_value_word(f);
                     }) &&
         letter;
}

}  // namespace tav

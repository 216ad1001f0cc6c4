/*
 * Decides whether a field spells a value: either a parsed number or a missing-value word, in any
 * case.
 */
#include "formats/column_header.h"
#include "platform/format.h"
#include "platform/parse.h"

namespace tav {

bool is_value_word(std::string_view field) {
  // Any status other than NotANumber counts, so infinite or out-of-range spellings are values too.
  if (parse_number_token(field).status != NumberRead::NotANumber) return true;
  const std::string word = lower_case(std::string(field));
  return word == "na" || word == "n/a" || word == "missing" || word == "null";
}

}  // namespace tav

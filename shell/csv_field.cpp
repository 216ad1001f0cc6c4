/*
 * Returns text as is unless a comma, quote or line break requires quoting.
 */
#include "formats/formats.h"
#include "shell/shape_space_tables.h"

namespace tav {

std::string csv_field(const std::string& text) {
  return text.find_first_of(",\"\r\n") == std::string::npos ? text : quoted_text(text);
}

}  // namespace tav

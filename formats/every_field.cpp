/*
 * Walks a line's fields one at a time through field_at, stopping at the first field `holds`
 * rejects.
 */
#include "formats/line_fields.h"

namespace tav {

bool every_field(std::string_view line, char sep,
                 const std::function<bool(const std::string&)>& holds) {
  // The `<=` reads one last empty field after a trailing separator, and one empty field from an
  // empty line.
  for (size_t start = 0; start <= line.size();) {
    const TableField f = field_at(line, start, sep);
    if (!holds(f.text)) return false;
    start = f.next;
  }
  return true;
}

}  // namespace tav

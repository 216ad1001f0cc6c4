#pragma once
// Sample files whose fields are split by tabs, semicolons or commas (spreadsheet exports, MorphoJ
// text; formats/line_fields.h splits them), and a first line of column names in them: what the
// names say about the columns below.
#include <string>
#include <string_view>
#include <vector>

#include "formats/formats.h"
#include "platform/matrix.h"

namespace tav {

// Whether a field spells a value, never a name or a label: a number (an infinite, not-a-number
// or too large spelling too), or a word for a missing value ("NA", "n/a", "missing", "null", any
// case). The rows reader refuses such a word with its line; it never makes a line a header or
// its first field a specimen's label.
bool is_value_word(std::string_view field);

// Whether `line`, split by `sep`, is a line of column names rather than values: none of its
// fields is a value (is_value_word) and one of them holds a letter.
bool is_column_header(std::string_view line, char sep);

// What a header's names say. Coordinates are named by an axis and a point number, in either
// order, in any case, with an optional separator ('_', '.', '-' or a blank) and an optional
// prefix "lm", "landmark", "p", "pt" or "point": x1, Y_12, x.3, LM4_X, 3y. A name may be quoted.
// The centroid size is "CentroidSize", "Centroid size", "CS" or "CSize"; its logarithm
// "LogCentroidSize", "LogCS", "LnCentroidSize" or "LnCS".
struct ColumnHeader {
  // Rows: x1 y1 ... xk yk (in any order), then one trailing column last: the program's own rows
  // under a header. MorphoJ: a label column first, then the coordinates and at most one
  // centroid-size column (kept as the trailing value). In both, a column named as the centroid
  // size holds each specimen's size, never its label.
  FileKind layout = FileKind::MorphoJ;
  Index points = 0;                // k
  std::vector<Index> place;        // per column: its place among x1 y1 ... xk yk, or -1
  Index size_column = -1;          // the centroid-size column (rows: the trailing one); -1 none
  std::vector<Index> log_columns;  // MorphoJ: logarithms of that size, not read
  std::string problem;             // why the names do not settle the reading; "" when they do
};

// The reading `names` (a header line's fields, as split_fields gives them) settle. Never raises:
// a header that settles nothing says why in `problem`, for the reader to prefix with the file
// and the line.
ColumnHeader column_header(const std::vector<std::string>& names);

}  // namespace tav

/*
 * Reads the column names of a header line to decide how the file is laid out. Names are squeezed
 * and then matched as coordinates such as x12, P12Y or landmark_3_x. pair_coordinates requires x
 * and y of every point up to the largest, each named once, and records where each coordinate
 * column goes in x1 y1 ... xk yk. A first column that is not a coordinate makes the file MorphoJ
 * text, checked by morphoj_columns; otherwise the file is rows with one trailing column. Any
 * mismatch is returned as a message in problem.
 */
#include "formats/column_header.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <utility>

#include "formats/foreign_text.h"
#include "platform/parse.h"

namespace tav {
namespace {

// A name as it is compared: quotes around it dropped, lower case, without '_', '.', '-' and
// white space.
std::string squeezed(const std::string& name) {
  std::string_view s = name;
  // Quotes come off only when both ends carry one, so "Land_Mark 3.X" squeezes to landmark3x.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  std::string out;
  for (unsigned char c : s)
    if (c != '_' && c != '.' && c != '-' && !is_white_space(static_cast<char>(c)))
      out += static_cast<char>(std::tolower(c));
  return out;
}

struct Coordinate {
  Index point = 0;  // from 1
  int axis = 0;     // 0 x, 1 y
};

// "x12" or "12x" (after the prefix): the axis and a point number of at most six digits.
std::optional<Coordinate> axis_and_number(std::string_view s) {
  // An axis letter and one to six digits make two to seven characters.
  if (s.size() < 2 || s.size() > 7) return std::nullopt;
  const bool axis_first = s.front() == 'x' || s.front() == 'y';
  // A leading axis letter takes precedence: "xy" reads "y" as its digits and fails, and "12y" is
  // point 12 on axis 1.
  const char axis = axis_first ? s.front() : s.back();
  if (axis != 'x' && axis != 'y') return std::nullopt;
  const std::string_view digits = axis_first ? s.substr(1) : s.substr(0, s.size() - 1);
  Index point = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    point = point * 10 + (c - '0');
  }
  // Point 0, as in "x0" or "x000", is refused because points count from 1.
  if (point < 1) return std::nullopt;
  return Coordinate{point, axis == 'x' ? 0 : 1};
}

std::optional<Coordinate> coordinate_name(const std::string& name) {
  const std::string s = squeezed(name);
  if (const auto c = axis_and_number(s)) return c;
  // The bare name is tried first, then each prefix in turn. The name must be longer than the
  // prefix, and "pt3x" matches "pt" before "p".
  for (std::string_view prefix : {"landmark", "point", "lm", "pt", "p"})
    if (s.size() > prefix.size() && std::string_view(s).substr(0, prefix.size()) == prefix)
      if (const auto c = axis_and_number(std::string_view(s).substr(prefix.size()))) return c;
  return std::nullopt;
}

bool size_name(const std::string& name) {
  const std::string s = squeezed(name);
  return s == "centroidsize" || s == "cs" || s == "csize";
}

bool log_size_name(const std::string& name) {
  const std::string s = squeezed(name);
  return s == "logcentroidsize" || s == "logcs" || s == "lncentroidsize" || s == "lncs";
}

std::string coordinate_text(Coordinate c) {
  return (c.axis == 0 ? "x" : "y") + std::to_string(c.point);
}

std::string column_text(const std::vector<std::string>& names, size_t c) {
  return "column " + std::to_string(c + 1) + " " + foreign::shown(names[c]);
}

// "column 2 "Sex" is" or "columns 2 "Sex" and 5 "Age" are".
std::string columns_text(const std::vector<std::string>& names, const std::vector<size_t>& cols) {
  std::string s = cols.size() == 1 ? "column " : "columns ";
  for (size_t i = 0; i < cols.size(); ++i) {
    if (i > 0) s += i + 1 == cols.size() ? " and " : ", ";
    s += std::to_string(cols[i] + 1) + " " + foreign::shown(names[cols[i]]);
  }
  return s + (cols.size() == 1 ? " is" : " are");
}

// Names without a coordinate among them leave two readings open with different shapes.
std::string two_readings(const std::vector<std::string>& names) {
  return "the header names no column as a coordinate (x1, y1, x2, y2, ...), so it does not say "
         "how to read the file: as MorphoJ text, " +
         column_text(names, 0) +
         " holds each specimen's label and the others x1 y1 x2 y2 ...; as rows, " +
         column_text(names, names.size() - 1) +
         " holds the trailing value after x1 y1 x2 y2 ... (the two give different shapes). Name "
         "the coordinate columns x1, y1, "
         "..., xk, yk, with the label column first (MorphoJ text) or the trailing column last "
         "(rows), or delete the header line (lines of numbers only are read as rows, lines with "
         "a text label first as MorphoJ text)";
}

// Every point from 1 to k named once as x and once as y; the coordinates' places set.
std::string pair_coordinates(const std::vector<std::string>& names,
                             const std::vector<std::optional<Coordinate>>& coords,
                             ColumnHeader& h) {
  std::map<std::pair<Index, int>, size_t> seen;  // (point, axis) -> column
  for (size_t c = 0; c < coords.size(); ++c) {
    if (!coords[c]) continue;
    const auto [at, fresh] = seen.emplace(std::make_pair(coords[c]->point, coords[c]->axis), c);
    // A repeated coordinate is reported with the first column that took it and with this one.
    if (!fresh)
      return "columns " + std::to_string(at->second + 1) + " and " + std::to_string(c + 1) +
             " both name " + coordinate_text(*coords[c]) + ": expected each coordinate once";
    // k is the largest point named; gaps below it are found by the next loop.
    h.points = std::max(h.points, coords[c]->point);
  }
  for (Index p = 1; p <= h.points; ++p)
    for (int axis = 0; axis < 2; ++axis)
      if (!seen.count({p, axis})) {
        const auto other = seen.find({p, 1 - axis});
        // When neither axis of p is named, a whole point is missing; when only one is named, its
        // partner is missing.
        if (other == seen.end())
          return "the header names points up to " + std::to_string(h.points) + " but not point " +
                 std::to_string(p) + ": expected x and y of every point from 1 to " +
                 std::to_string(h.points);
        return column_text(names, other->second) + " names " + coordinate_text({p, 1 - axis}) +
               " but no column names " + coordinate_text({p, axis}) +
               ": expected x and y of every point";
      }
  // Reached only when every pair is complete: y3 gets place 5, x1 gets place 0, and every other
  // column gets -1.
  h.place.assign(names.size(), -1);
  for (const auto& [key, c] : seen) h.place[c] = 2 * (key.first - 1) + key.second;
  return "";
}

// The label first: the other columns are coordinates, one centroid size and its logarithms.
std::string morphoj_columns(const std::vector<std::string>& names, ColumnHeader& h) {
  std::vector<size_t> other;
  // Column 0 is the label and is not checked.
  for (size_t c = 1; c < names.size(); ++c) {
    if (h.place[c] >= 0) continue;
    // A second centroid-size column is refused, and both columns are named.
    if (size_name(names[c]) && h.size_column >= 0)
      return "columns " + std::to_string(h.size_column + 1) + " " +
             foreign::shown(names[static_cast<size_t>(h.size_column)]) + " and " +
             std::to_string(c + 1) + " " + foreign::shown(names[c]) +
             " both name the centroid size: expected one centroid-size column; remove the other";
    if (size_name(names[c]))
      h.size_column = static_cast<Index>(c);
    else if (log_size_name(names[c]))
      h.log_columns.push_back(static_cast<Index>(c));
    else
      other.push_back(c);
  }
  // Logarithm columns are allowed only beside a centroid size; without one, they are reported with
  // the other stray columns.
  if (h.size_column < 0) other.insert(other.end(), h.log_columns.begin(), h.log_columns.end());
  if (other.empty()) return "";
  // Sorted because the logarithm columns were appended after the others.
  std::sort(other.begin(), other.end());
  return columns_text(names, other) +
         " neither a coordinate (x1, y1, ...) nor the centroid size (CentroidSize, kept as the "
         "trailing value; its logarithm only beside it): MorphoJ text is read as a label column "
         "first, then the coordinates; remove the other columns";
}

}  // namespace

ColumnHeader column_header(const std::vector<std::string>& names) {
  ColumnHeader h;
  std::vector<std::optional<Coordinate>> coords;
  for (const std::string& n : names) coords.push_back(coordinate_name(n));
  // With no coordinate name, the header fits both layouts, so layout keeps its default and only
  // the problem is set.
  if (std::none_of(coords.begin(), coords.end(), [](const auto& c) { return c.has_value(); })) {
    h.problem = two_readings(names);
    return h;
  }
  // When pairing fails, the function returns before any layout is chosen.
  if (h.problem = pair_coordinates(names, coords, h); !h.problem.empty()) return h;
  if (!coords.front()) {
    h.layout = FileKind::MorphoJ;
    h.problem = morphoj_columns(names, h);
    return h;
  }
  h.layout = FileKind::Rows;
  // In rows the last column is the trailing value; it is taken as the size column only when it is
  // named so.
  if (size_name(names.back())) h.size_column = static_cast<Index>(names.size() - 1);
  std::vector<size_t> inside;
  // Every column but the last must be a coordinate, and the last must not be one.
  for (size_t c = 0; c + 1 < names.size(); ++c)
    if (!coords[c]) inside.push_back(c);
  if (!inside.empty())
    h.problem = columns_text(names, inside) +
                " among the coordinates: rows under a header name x1 y1 ... xk yk and then one "
                "trailing column; MorphoJ text names its label column first";
  else if (coords.back())
    h.problem = "the header names only coordinates (x and y of points 1 to " +
                std::to_string(h.points) +
                "): expected a label column first (MorphoJ text) or a trailing "
                "column last (rows of x1 y1 ... xk yk and a trailing value)";
  return h;
}

}  // namespace tav

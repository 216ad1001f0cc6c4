/*
 * Reads a TPS landmark file into a sample matrix. The text is split into non-blank lines, and
 * Parser walks them with one shared cursor, turning each LM= block, its optional CURVES=/POINTS=
 * blocks and its ID=, IMAGE= and SCALE= lines into a Specimen. The file is refused at the first
 * grammar fault, with the file and line named. read_tps_text then checks every specimen against
 * the first one's layout and collects warnings for suspect points and for partial scales. It fills
 * one row per specimen with x y pairs, scaled only when every specimen has a scale, followed by
 * the row's centroid size.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "formats/foreign_text.h"
#include "formats/tps.h"
#include "formats/tps_lines.h"
#include "geometry/geometry.h"
#include "platform/error.h"
#include "platform/progress.h"
#include "platform/shown_name.h"

namespace tav {
namespace {

using tps::Line;

// Empty marks a SCALE= line with no value: apply_scales counts it as having no scale and also
// gives it a warning of its own.
enum class ScaleGiven { No, Empty, Yes };

struct Specimen {
  long number = 0;  // 1-based, in file order
  long line = 0;    // line of its LM=
  TpsLayout layout;
  long curves_line = 0;            // line of its CURVES=, 0 without
  std::vector<long> points_lines;  // line of every POINTS=
  // Landmarks come first, then each curve's points in block order, as points() appends them;
  // point_lines runs parallel, with one entry per point.
  std::vector<Eigen::RowVector2d> points;
  std::vector<long> point_lines;  // line of every point
  std::string id, image;
  ScaleGiven scale_given = ScaleGiven::No;
  double scale = 1;
  // Keyed by the key text; given_once keeps the first occurrence's line and value here for its
  // message.
  std::map<std::string, std::pair<long, std::string>> given;  // ID, IMAGE, SCALE: line, value
};

// The specimen as the user knows it: by its ID=, else its IMAGE=, else its number. Control
// characters in them are shown escaped, so that an ID cannot drive the terminal.
std::string name(const Specimen& s) {
  const std::string n = "specimen " + std::to_string(s.number);
  if (!s.id.empty()) return n + " (ID=" + shown_name(s.id) + ")";
  if (!s.image.empty()) return n + " (IMAGE=" + shown_name(s.image) + ")";
  return n;
}

// Whether two values of `key` say the same: the same text, or for SCALE= the same number.
bool same_value(const std::string& key, const std::string& a, const std::string& b) {
  // Identical text settles it for any key; otherwise only SCALE compares as numbers, so SCALE=0.5
  // and SCALE=0.50 agree while ID=1 and ID=01 differ.
  if (a == b) return true;
  const auto x = foreign::number(a), y = foreign::number(b);
  return key == "SCALE" && x && y && *x == *y;
}

std::string read_text(const std::string& fname) {
  // Binary mode means no newline translation, so the raw bytes reach the line splitting.
  std::ifstream in(fname, std::ios::binary);
  if (!in)
    throw Error("cannot open the TPS file " + fname + "; check the name and the permissions");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Turns the non-blank lines into specimens, checking the grammar as it goes.
class Parser {
 public:
  Parser(const std::string& fname, std::vector<Line> lines)
      : fname_(fname), lines_(std::move(lines)) {}

  // Each specimen() call consumes lines from i_ up to the next LM=/LM3= or the end, so the loop
  // ends when the cursor passes the last line; specimens are numbered from 1 in file order.
  std::vector<Specimen> specimens() {
    std::vector<Specimen> out;
    while (i_ < lines_.size()) {
      out.push_back(specimen(static_cast<long>(out.size()) + 1));
      progress_tick();
    }
    // Reached only when there are no lines at all, since a first line that is not LM= is refused
    // inside specimen().
    if (out.empty()) throw Error("file " + fname_ + " holds no specimens (no LM= line)");
    return out;
  }

 private:
  Error fail(long line, const std::string& what) const {
    return Error("file " + fname_ + ", line " + std::to_string(line) + ": " + what);
  }

  // Only plain digits pass, with no sign, space or decimal point. Leading zeros are skipped before
  // the length test, so "000012" gives 12. first stops at the last character, so "000" keeps one
  // zero and gives 0. Ten or more significant digits are refused, which keeps std::stol in range.
  Index count(const Line& l, const tps::KeyLine& k) const {
    const std::string& v = k.value;
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos)
      throw fail(l.number, k.key + "= needs a whole number of points, found " + foreign::shown(v));
    const size_t first = std::min(v.find_first_not_of('0'), v.size() - 1);
    if (v.size() - first > 9)
      throw fail(l.number, k.key + "=" + v.substr(0, 40) +
                               " is too large: a count of points is at most 999999999");
    return std::stol(v.substr(first));
  }

  // ID=, IMAGE= and SCALE= each say one thing of a specimen: given again with another value,
  // which one holds is unknown, so the file is refused (the same value again is harmless).
  void given_once(Specimen& s, const Line& l, const tps::KeyLine& k) const {
    // emplace leaves an existing entry untouched, so the first line and value stay the reference
    // for every later repetition.
    const auto [at, fresh] = s.given.emplace(k.key, std::make_pair(l.number, k.value));
    if (fresh || same_value(k.key, at->second.second, k.value)) return;
    throw fail(l.number, name(s) + ": " + k.key + "=" + foreign::shown(k.value) +
                             " here, but line " + std::to_string(at->second.first) + " gives " +
                             k.key + "=" + foreign::shown(at->second.second) + "; give " + k.key +
                             "= once per specimen");
  }

  // Precondition: i_ is at the specimen's first line. On return, i_ is at the next LM=/LM3= line
  // or past the end.
  Specimen specimen(long number) {
    Specimen s;
    s.number = number;
    const Line& first = lines_[i_];
    const auto k = tps::key_line(first.text);
    // LM3 is tested before the general LM test so that three-dimensional files get their own
    // message.
    if (k && k->key == "LM3")
      throw fail(first.number,
                 "LM3= marks three-dimensional landmarks; only two-dimensional "
                 "configurations (x y) can be loaded, so this file is refused");
    if (!k || k->key != "LM")
      throw fail(first.number, "expected LM= to begin specimen " + std::to_string(number) +
                                   ", found " + foreign::shown(first.text));
    s.line = first.number;
    s.layout.landmarks = count(first, *k);
    ++i_;
    // The landmark point lines must follow LM= directly, before any key line.
    points(s, s.layout.landmarks, "landmarks", "LM=", s.line);
    while (i_ < lines_.size()) {
      const Line& l = lines_[i_];
      const auto key = tps::key_line(l.text);
      // A non-key line here is a point beyond the announced counts, because points() and curves()
      // consume exactly the numbers announced.
      if (!key)
        throw fail(l.number,
                   name(s) + ": more point lines than LM=" + std::to_string(s.layout.landmarks) +
                       " on line " + std::to_string(s.line) +
                       (s.curves_line ? " and its CURVES= blocks announce" : " announces") +
                       "; correct the count");
      // The cursor stays on this line so that the next specimen() call starts there.
      if (key->key == "LM" || key->key == "LM3") break;
      ++i_;
      // Checked before the value is stored, so a repetition with the same value just stores it
      // again.
      if (key->key == "ID" || key->key == "IMAGE" || key->key == "SCALE") given_once(s, l, *key);
      // Only the first CURVES= is read; a later one falls through to the second-CURVES error
      // below.
      if (key->key == "CURVES" && s.curves_line == 0)
        curves(s, l, *key);
      else if (key->key == "ID")
        s.id = key->value;
      else if (key->key == "IMAGE")
        s.image = key->value;
      else if (key->key == "SCALE")
        scale(s, l, *key);
      else if (key->key == "COMMENT" || key->key == "VARIABLES")
        continue;
      else if (key->key == "CURVES")
        throw fail(l.number,
                   name(s) + " has a second CURVES= line; give all its curves in one block");
      else if (key->key == "POINTS")
        throw fail(
            l.number,
            "POINTS= outside a CURVES= block; CURVES=C must announce the C blocks of POINTS=");
      else
        throw fail(l.number, "unknown key " + key->key +
                                 "=; a TPS specimen holds LM=, CURVES=, POINTS=, "
                                 "IMAGE=, ID=, SCALE=, COMMENT= and VARIABLES= lines");
    }
    // LM=0 is acceptable only when curves supply points.
    if (s.layout.points() == 0)
      throw fail(s.line, name(s) + " holds no points (LM=0 and no curves)");
    return s;
  }

  // CURVES=C requires exactly C POINTS= lines, each followed directly by its point lines;
  // curve_points and points_lines get one entry per block, blocks of zero points included.
  void curves(Specimen& s, const Line& l, const tps::KeyLine& k) {
    s.curves_line = l.number;
    const Index c = count(l, k);
    for (Index j = 0; j < c; ++j) {
      // lines_ is non-empty here, since it holds at least the LM= line, so back() is valid.
      if (i_ >= lines_.size())
        throw fail(lines_.back().number, "the file ends after " + std::to_string(j) + " of the " +
                                             std::to_string(c) + " curves that CURVES= on line " +
                                             std::to_string(l.number) + " announces");
      const Line& p = lines_[i_];
      const auto key = tps::key_line(p.text);
      if (!key || key->key != "POINTS")
        throw fail(p.number, "expected POINTS= for curve " + std::to_string(j + 1) + " of the " +
                                 std::to_string(c) + " that CURVES= on line " +
                                 std::to_string(l.number) + " announces, found " +
                                 foreign::shown(p.text));
      ++i_;
      const Index n = count(p, *key);
      s.layout.curve_points.push_back(n);
      s.points_lines.push_back(p.number);
      points(s, n, "curve points", "POINTS=", p.number);
    }
  }

  // An empty value is recorded rather than refused; any other value must parse and be positive, so
  // SCALE=0 and SCALE=-2 are refused.
  void scale(Specimen& s, const Line& l, const tps::KeyLine& k) {
    if (k.value.empty()) {
      s.scale_given = ScaleGiven::Empty;
      return;
    }
    double v = 0;
    try {
      v = tps::parse_number(k.value, "SCALE=");
    } catch (const Error& e) {
      // The parse error is prefixed with the file, line and specimen.
      throw fail(l.number, name(s) + ": " + e.what());
    }
    if (v <= 0)
      throw fail(l.number, name(s) + ": SCALE=" + k.value + " is not a positive length per unit");
    s.scale_given = ScaleGiven::Yes;
    s.scale = v;
  }

  // The n point lines that the key on line `owner` announces.
  void points(Specimen& s, Index n, const char* what, const char* key, long owner) {
    const std::string announced = std::to_string(n) + " " + what + " that " + key +
                                  std::to_string(n) + " on line " + std::to_string(owner) +
                                  " announces";
    // Reads exactly n lines from the cursor; a key line or the end of the file before the nth
    // point is refused, naming how many points were read.
    for (Index j = 0; j < n; ++j) {
      if (i_ >= lines_.size())
        throw fail(lines_.back().number, "specimen " + std::to_string(s.number) +
                                             ": the file ends after " + std::to_string(j) +
                                             " of the " + announced);
      const Line& l = lines_[i_];
      if (tps::key_line(l.text))
        throw fail(l.number, "specimen " + std::to_string(s.number) + ": found " +
                                 foreign::shown(l.text) + " after " + std::to_string(j) +
                                 " of the " + announced +
                                 "; give every point or correct the count");
      try {
        s.points.push_back(tps::point_line(l.text));
        s.point_lines.push_back(l.number);
      } catch (const Error& e) {
        throw fail(l.number, "specimen " + std::to_string(s.number) + ": " + e.what());
      }
      ++i_;
    }
  }

  std::string fname_;
  std::vector<Line> lines_;
  // The cursor into lines_, shared by specimens(), specimen(), curves() and points().
  size_t i_ = 0;
};

// Every specimen must have the points of the first, curve by curve.
void check_layouts(const std::string& fname, const std::vector<Specimen>& all) {
  // all is non-empty, because specimens() refuses a file without specimens.
  const TpsLayout& want = all.front().layout;
  auto fail = [&](const Specimen& s, long line, const std::string& what) {
    return Error("file " + fname + ", line " + std::to_string(line) + ": " + name(s) + " " + what +
                 "; every specimen must have the landmarks and curve points of the first");
  };
  for (const Specimen& s : all) {
    if (s.layout.landmarks != want.landmarks)
      throw fail(s, s.line,
                 "has LM=" + std::to_string(s.layout.landmarks) +
                     " where specimen 1 has LM=" + std::to_string(want.landmarks));
    // The number of curves is compared before the per-curve counts, so curve_points[c] and
    // points_lines[c] below stay in bounds.
    if (s.layout.curve_points.size() != want.curve_points.size())
      throw fail(s, s.curves_line ? s.curves_line : s.line,
                 "has " + std::to_string(s.layout.curve_points.size()) +
                     " curves where specimen 1 has " + std::to_string(want.curve_points.size()));
    for (size_t c = 0; c < want.curve_points.size(); ++c)
      if (s.layout.curve_points[c] != want.curve_points[c])
        throw fail(s, s.points_lines[c],
                   "has POINTS=" + std::to_string(s.layout.curve_points[c]) + " in curve " +
                       std::to_string(c + 1) +
                       " where specimen 1 has POINTS=" + std::to_string(want.curve_points[c]));
  }
}

// Names of the specimens, the first ten of them and how many more.
std::string names(const std::vector<const Specimen*>& list) {
  std::string out;
  // At most ten names: 14 specimens give ten names and then " and 4 more".
  const size_t shown = std::min<size_t>(list.size(), 10);
  for (size_t j = 0; j < shown; ++j) out += (j ? ", " : "") + name(*list[j]);
  if (list.size() > shown) out += " and " + std::to_string(list.size() - shown) + " more";
  return out;
}

// Whether the scales apply; the warnings the user should hear about them.
bool apply_scales(const std::string& fname, const std::vector<Specimen>& all,
                  std::vector<std::string>& warnings) {
  // empty holds the specimens with SCALE= and no value; without holds every specimen lacking a
  // usable value, the empty ones included.
  std::vector<const Specimen*> empty, without;
  for (const Specimen& s : all) {
    if (s.scale_given == ScaleGiven::Empty) empty.push_back(&s);
    if (s.scale_given != ScaleGiven::Yes) without.push_back(&s);
  }
  if (!empty.empty())
    warnings.push_back("file " + fname + ": SCALE= without a value is ignored for " + names(empty));
  const size_t with = all.size() - without.size();
  // Warns only for a mix; when no specimen has a scale, nothing is said and the units stay as
  // read.
  if (with > 0 && !without.empty())
    warnings.push_back(
        "file " + fname + ": only " + std::to_string(with) + " of " + std::to_string(all.size()) +
        " specimens have a SCALE= value, so no scale was applied and every specimen stays in "
        "the digitiser's units; without one: " +
        names(without));
  // True only when every specimen has a positive SCALE= value.
  return without.empty();
}

// A warning per specimen with points that look left out by the digitiser: they are read as
// coordinates like any other, so the user hears which ones to place or which specimen to drop.
void warn_missing_points(const std::string& fname, const std::vector<Specimen>& all,
                         std::vector<std::string>& warnings) {
  for (const Specimen& s : all) {
    // Holds 0-based indices into s.points; they are shown 1-based together with their lines and
    // coordinates.
    const std::vector<size_t> missing = tps::missing_points(s.points);
    if (missing.empty()) continue;
    std::string list;
    for (size_t j = 0; j < missing.size(); ++j) {
      const size_t p = missing[j];
      list += (j ? ", " : "") + std::to_string(p + 1) + " (line " +
              std::to_string(s.point_lines[p]) + ": " + foreign::number_text(s.points[p](0), 6) +
              " " + foreign::number_text(s.points[p](1), 6) + ")";
    }
    const bool one = missing.size() == 1;
    warnings.push_back(
        "file " + fname + ": " + name(s) + (one ? ", point " : ", points ") + list +
        (one ? " looks like a point" : " look like points") +
        " the digitiser left out (written as -1 -1 or negative values, where placed points are "
        "in image coordinates); read as coordinates all the same, so place " +
        (one ? "it" : "them") + " or leave the specimen out");
  }
}

}  // namespace

// Landmarks plus every curve's points; read_tps_text makes rows twice this wide plus one.
Index TpsLayout::points() const {
  Index n = landmarks;
  for (Index p : curve_points) n += p;
  return n;
}

TpsSample read_tps(const std::string& fname) { return read_tps_text(fname, read_text(fname)); }

TpsSample read_tps_text(const std::string& fname, const std::string& text) {
  // Parse errors propagate, so a file that is only partly valid yields nothing.
  const std::vector<Specimen> all = Parser(fname, tps::nonblank_lines(text)).specimens();
  check_layouts(fname, all);
  TpsSample out;
  out.layout = all.front().layout;
  // Missing-point warnings come before the scale warnings.
  warn_missing_points(fname, all, out.warnings);
  const bool scaled = apply_scales(fname, all, out.warnings);
  const Index k = out.layout.points();
  // One row per specimen: x and y of each of the k points, then a trailing column for centroid
  // size.
  out.x.resize(static_cast<Index>(all.size()), 2 * k + 1);
  for (size_t i = 0; i < all.size(); ++i) {
    const Specimen& s = all[i];
    const Index r = static_cast<Index>(i);
    // Each coordinate is multiplied by the scale: with SCALE=0.01, 250 becomes 2.5.
    const double f = scaled ? s.scale : 1.0;
    for (Index p = 0; p < k; ++p) {
      // check_layouts made every layout equal to the first, so each specimen has exactly k points.
      out.x(r, 2 * p) = s.points[static_cast<size_t>(p)](0) * f;
      out.x(r, 2 * p + 1) = s.points[static_cast<size_t>(p)](1) * f;
    }
    // Taken from the already scaled coordinates, so the size is in the row's own units.
    out.x(r, 2 * k) = centroid_size(out.x.row(r).head(2 * k))(0);
    // Empty when the specimen has no ID=.
    out.ids.push_back(s.id);
  }
  return out;
}

}  // namespace tav

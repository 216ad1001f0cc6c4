/*
 * Checks a protocol matrix (curve code, an unused column, point, type per row) against k loaded
 * points, then derives a per-point type list and each curve's points. protocol_point_types and
 * protocol_curves cast columns without checks, relying on a matrix check_protocol accepted.
 */
#include "formats/protocol.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/format.h"

namespace tav {
namespace {
// A point above k is still accepted up to this bound, so the type list may outgrow the data but
// stays limited.
constexpr double kMostPoints = 1e6;
// Bounds the code range so the casts to long and int hold and protocol_curves makes at most
// 2,000,001 buckets.
constexpr long kLargestCurveCode = 1000000;  // either side of 0

std::string where(const std::string& file, Index row) {
  return "protocol " + file + ", row " + std::to_string(row + 1) + ": ";
}
}  // namespace

void check_protocol(const Matrix& protoc, const std::string& file, Index k) {
  if (k < 1)
    throw Error("protocol " + file + ": no data are loaded; load a sample before its protocol");
  if (protoc.cols() < 4)
    throw Error("protocol " + file + ": rows hold " + std::to_string(protoc.cols()) +
                " numbers; a protocol row needs 4 (curve code, unused, point, type)");
  std::set<long> codes;
  std::map<std::pair<long, long>, Index> in_curve;   // (code, point) -> first row
  std::map<long, std::pair<double, Index>> type_of;  // point -> (type, first row)
  for (Index i = 0; i < protoc.rows(); ++i) {
    const double code = protoc(i, 0), point = protoc(i, 2), type = protoc(i, 3);
    // NaN fails this test, as it equals nothing; an infinite code passes and is caught by the size
    // test below.
    if (code != std::floor(code))
      throw Error(where(file, i) + "the curve code " + g_text(code) + " is not a whole number");
    if (std::fabs(code) > static_cast<double>(kLargestCurveCode))
      throw Error(where(file, i) + "the curve code " + g_text(code, 17) +
                  " is too large: codes run from -" + std::to_string(kLargestCurveCode) + " to " +
                  std::to_string(kLargestCurveCode) +
                  "; number the curves -1, -2, ... (closed) and 1, 2, ... (open)");
    // NaN and values below 1 fail here; an infinite point passes floor and is refused by the bound
    // that follows.
    if (point != std::floor(point) || point < 1)
      throw Error(where(file, i) + "the point " + g_text(point) +
                  " is not a positive whole number; points are numbered from 1");
    // The point-type list grows to the highest point named: a point far beyond the data would
    // make it huge, so it is refused here rather than after the list is built.
    if (point > std::max(static_cast<double>(k), kMostPoints))
      throw Error(where(file, i) + "names point " + g_text(point) + ", but the data have " +
                  std::to_string(k) + " points; load the data this protocol was made for");
    if (type != 0 && type != 1 && type != 2)
      throw Error(where(file, i) + "the type " + g_text(type) +
                  " is not 0 (landmark), 1 (semi-landmark) or 2 (helper point)");
    // Curve 0 is the set of landmarks, which never move: a semi-landmark or a helper listed
    // there would be on no curve to slide along, yet counted as sliding.
    if (code == 0 && type != 0)
      throw Error(where(file, i) + "curve 0 lists the landmarks, but the row gives point " +
                  g_text(point) + " type " + g_text(type) +
                  (type == 1 ? " (semi-landmark)" : " (helper point)") +
                  "; give it type 0, or list it in the curve it slides along (a negative code "
                  "for a closed curve, a positive one for an open curve)");
    const long c = static_cast<long>(code), p = static_cast<long>(point);
    // Keyed by (code, point): a point may sit in several curves, but only once in each.
    const auto [at, fresh] = in_curve.emplace(std::make_pair(c, p), i);
    if (!fresh)
      throw Error(where(file, i) + "point " + std::to_string(p) + " is listed twice in curve " +
                  std::to_string(c) + " (rows " + std::to_string(at->second + 1) + " and " +
                  std::to_string(i + 1) + "); list each point once per curve");
    const auto [t, first] = type_of.emplace(p, std::make_pair(type, i));
    // A point named in several curves must keep the type given in its first row.
    if (!first && t->second.first != type)
      throw Error(where(file, i) + "point " + std::to_string(p) + " has type " + g_text(type) +
                  ", but row " + std::to_string(t->second.second + 1) + " gives it type " +
                  g_text(t->second.first) + "; give every point one type in all its curves");
    codes.insert(c);
  }
  // Every code between the smallest and the largest needs a row: codes -1 and 1 without 0 are
  // refused, since protocol_curves makes one bucket per code in that range.
  for (long j = *codes.begin(); j <= *codes.rbegin(); ++j)
    if (!codes.count(j))
      throw Error("protocol " + file + ": no row has curve code " + std::to_string(j) +
                  "; give every code from " + std::to_string(*codes.begin()) + " to " +
                  std::to_string(*codes.rbegin()) + " a row");
}

Row protocol_point_types(const Matrix& protoc, Index k, Row lmtypelist) {
  set_grow(lmtypelist, k, 0);
  for (Index i = 0; i < protoc.rows(); ++i)
    set_grow(lmtypelist, static_cast<Index>(protoc(i, 2)), protoc(i, 3));
  return lmtypelist;
}

CurveProtocol protocol_curves(const Matrix& protoc, const std::function<void(int)>& each_code) {
  CurveProtocol p;
  // Example: codes -2 to 3 give numfull -2, numopen 3 and six buckets; a row with code -2 goes to
  // bucket 0, and a row with code 0 to bucket 2.
  p.numfull = static_cast<int>(protoc.col(0).minCoeff());
  p.numopen = static_cast<int>(protoc.col(0).maxCoeff());
  // Rows go to their curve's bucket in one pass, in file order.
  const size_t count = static_cast<size_t>(p.numopen - p.numfull + 1);
  p.members.assign(count, {});
  p.types.assign(count, {});
  for (Index i = 0; i < protoc.rows(); ++i) {
    const size_t at = static_cast<size_t>(static_cast<int>(protoc(i, 0)) - p.numfull);
    p.members[at].push_back(static_cast<int>(protoc(i, 2)));
    p.types[at].push_back(protoc(i, 3));
  }
  // each_code runs once per code in ascending order, after every bucket is filled.
  for (int j = p.numfull; j <= p.numopen; ++j) each_code(j);
  return p;
}

}  // namespace tav

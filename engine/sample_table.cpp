// The specimen table of the shape-space window, and the action its rows run.
#include "engine/sample_table.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "engine/controls.h"
#include "engine/point_query.h"
#include "engine/run_action.h"
#include "engine/session.h"
#include "platform/error.h"
#include "platform/format.h"

namespace tav {
namespace {

constexpr const char* kTag = "SpecimenTable";

// The specimens' rows (0-based) by distance to the consensus, largest first; equal distances
// keep the sample's order.
std::vector<Index> by_distance(const ShapeSpace& s) {
  // Sorting indices instead of distances keeps each row's specimen: distances (0.2, 0.5, 0.2) give
  // the order 1, 0, 2, and the stable sort keeps 0 before 2.
  std::vector<Index> order(static_cast<size_t>(s.distances.size()));
  std::iota(order.begin(), order.end(), Index{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](Index a, Index b) { return s.distances(a) > s.distances(b); });
  return order;
}

// The table whose row was chosen: the control whose callback runs, else the first one open.
Handle chosen_table(Session& session) {
  Objects& g = session.objects();
  const Handle source = session.runtime.callback_object;
  // callback_object is -1 outside a callback. A source that is invalid or is not a specimen table
  // falls back to the first table found.
  if (source != -1 && g.valid(source) && g.get(source, "Tag") == Value(kTag)) return source;
  const std::vector<Handle> tables = g.find_by_tag(kTag);
  // With no table open there is no Value to read, so the action fails.
  if (tables.empty()) throw Error("SelectSpecimen: no specimen table is open");
  return tables.front();
}

std::string shown(const Value& v) {
  // A single number is shown as a number; any other value is shown through describe.
  return v.is_matrix() && v.matrix().size() == 1 ? g_text(v.scalar()) : describe(v);
}

}  // namespace

std::string specimen_label(const Sample& sample, Index specimen) {
  const std::string number = std::to_string(specimen);
  // Without IDs the label is the line, which has the same number as the row.
  if (sample.ids.empty()) return "line " + number;
  const auto at = static_cast<size_t>(specimen - 1);
  const std::string id = at < sample.ids.size() ? sample.ids[at] : "";
  // With ids {"a", "", "c"}, specimen 3 gets "c" and specimen 2 gets "specimen 2" for its empty
  // ID.
  return id.empty() ? "specimen " + number : id;
}

Handle add_sample_table(Session& session, Handle figure, const ShapeSpace& s,
                        const Row& pixel_position) {
  Objects& g = session.objects();
  List data;
  Row keys(s.distances.size());
  Index r = 0;
  for (Index i : by_distance(s)) {
    data.push_back(List{specimen_label(session.state.loaded, i + 1), s.centroid_sizes(i),
                        s.distances(i), s.outliers[static_cast<size_t>(i)] ? "yes" : ""});
    // Table rows are reordered by distance, so RowName records each row's specimen: the order 1,
    // 0, 2 gives the keys 2, 1, 3.
    keys(r++) = static_cast<double>(i + 1);
  }
  const Handle h = g.create("uicontrol", figure);
  g.set(h, "Style", Value("table"));
  g.set(h, "Tag", Value(kTag));
  g.set(h, "Units", Value("pixels"));
  g.set(h, "Position", Value(pixel_position));
  g.set(h, "ColumnName", Value(List{"ID", "Centroid size", "Distance", "Outlier"}));
  g.set(h, "Data", Value(data));
  g.set(h, "RowName", Value(keys));
  // The table starts with no specimen chosen.
  g.set(h, "Value", Value(0.0));
  g.set(h, "Callback", action_callback("SelectSpecimen"));
  return h;
}

void action_select_specimen(Session& session) {
  const Handle table = chosen_table(session);
  const Value chosen = session.objects().get(table, "Value");
  const Index n = session.state.sample.rows();
  const bool whole = chosen.is_matrix() && chosen.matrix().size() == 1 &&
                     std::floor(chosen.scalar()) == chosen.scalar();
  // Value must be a single whole number from 0 to the sample's row count. 2.5, -1 or n + 1 are
  // refused, with the value shown in the message, and 0 clears the selection.
  if (!whole || chosen.scalar() < 0 || chosen.scalar() > static_cast<double>(n))
    throw Error("SelectSpecimen: the specimen table's Value is " + shown(chosen) +
                "; expected a specimen's row from 1 to " + std::to_string(n) + ", or 0 for none");
  select_specimen(session, static_cast<Index>(chosen.scalar()));
}

}  // namespace tav

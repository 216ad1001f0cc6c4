#pragma once
// A control of Style "table" as a Qt table: its columns named by "ColumnName" (a list of texts),
// a row for each entry of "Data" (a list of rows, each a list of numbers or texts) with a hidden
// key from "RowName" (a row of numbers, one per row). A click on a column's header sorts by it
// (numbers as numbers, texts as texts; a second click turns the order); the rows first stand
// in Data's order. Whole rows are chosen, one at a time, and nothing is edited.
#include <QTableWidget>
#include <functional>

#include "platform/objects.h"

namespace tav {

class ControlTable : public QTableWidget {
 public:
  // Answers false when the control's action is refused (another is running).
  using ActivateHandler = std::function<bool(Handle)>;
  // A row chosen by the user (a click or the keys) sets the control's "Value" to the row's key
  // (0 when none is chosen) and calls on_activate; refused, the Value and the chosen row before
  // come back.
  ControlTable(Objects& objects, Handle control, ActivateHandler on_activate, QWidget* host);

  // Brings the table in line with the model: the rows filled afresh only when ColumnName, Data
  // or RowName changed (the user's order and scroll stay otherwise); the row whose key equals
  // "Value" chosen, without calling on_activate, and scrolled into view when Value moved (none
  // chosen for 0 or a key no row has).
  void update_from_model();

  // The key of row `row` as shown now (after any sort), 0 when it has none.
  double key_of(int row) const;

 private:
  void fill(const Value& columns, const Value& data, const Value& keys);
  void chosen_by_user();
  void choose(double key);  // quietly; scrolls to the row
  double chosen_key() const;

  Objects& gr_;
  Handle h_;
  ActivateHandler on_activate_;
  Value columns_, data_, keys_;  // what the rows were filled from
  double shown_value_ = 0;       // the model's Value the chosen row last followed
  int sorted_column_ = -1;
  Qt::SortOrder sorted_order_ = Qt::AscendingOrder;
};

}  // namespace tav

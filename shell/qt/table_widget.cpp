// The table control: its cells from the model's lists, sorted by a header's click, its chosen
// row kept in step with the control's "Value" both ways.
#include "shell/qt/table_widget.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <cmath>

#include "platform/format.h"

namespace tav {
namespace {

constexpr int kNumberRole = Qt::UserRole + 1;  // a number cell's value, for sorting
constexpr int kKeyRole = Qt::UserRole + 2;     // the row's key, on its first cell

// Texts in the order a reader expects: runs of digits by their value ("line 9" before
// "line 10"), everything else character by character.
bool natural_less(const QString& a, const QString& b) {
  const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (!digit(a[i]) || !digit(b[j])) {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i, ++j;
      continue;
    }
    qsizetype end_a = i, end_b = j;
    while (end_a < a.size() && digit(a[end_a])) ++end_a;
    while (end_b < b.size() && digit(b[end_b])) ++end_b;
    while (i + 1 < end_a && a[i] == u'0') ++i;  // leading zeros say nothing of the value
    while (j + 1 < end_b && b[j] == u'0') ++j;
    if (end_a - i != end_b - j) return end_a - i < end_b - j;  // fewer digits, smaller
    if (const int c = QStringView(a).mid(i, end_a - i).compare(QStringView(b).mid(j, end_b - j)))
      return c < 0;
    i = end_a, j = end_b;
  }
  return a.size() - i < b.size() - j;
}

// A cell: a number shown as "%g" writes it and sorted by its value, or a text; numbers sort
// before texts.
class Cell : public QTableWidgetItem {
 public:
  explicit Cell(const Value& v) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (v.is_matrix() && v.matrix().size() == 1) {
      const double x = v.scalar();
      setText(QString::fromStdString(g_text(x)));
      setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (!std::isnan(x)) setData(kNumberRole, x);
    } else if (v.is_text()) {
      setText(QString::fromStdString(v.text()));
    } else if (!v.empty()) {
      setText(QString::fromStdString(describe(v)));
    }
  }
  bool operator<(const QTableWidgetItem& other) const override {
    const QVariant a = data(kNumberRole), b = other.data(kNumberRole);
    if (a.isValid() != b.isValid()) return a.isValid();
    if (a.isValid()) return a.toDouble() < b.toDouble();
    return natural_less(text(), other.text());
  }
};

// The single number a property holds, or 0.
double number_in(const Value& v) {
  return v.is_matrix() && v.matrix().size() == 1 ? v.scalar() : 0.0;
}

}  // namespace

ControlTable::ControlTable(Objects& objects, Handle control, ActivateHandler on_activate,
                           QWidget* host)
    : QTableWidget(host), gr_(objects), h_(control), on_activate_(std::move(on_activate)) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAlternatingRowColors(true);
  setWordWrap(false);
  verticalHeader()->hide();  // row numbers would change with every sort
  QHeaderView* header = horizontalHeader();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(-1, Qt::AscendingOrder);
  header->setStretchLastSection(true);
  // A click on a header turns its indicator (ascending first, then the other way); the rows
  // follow the indicator.
  connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder o) {
    if (column >= 0) sortItems(column, o);
  });
  connect(this, &QTableWidget::itemSelectionChanged, this, [this] { chosen_by_user(); });
}

double ControlTable::key_of(int row) const {
  const QTableWidgetItem* first = item(row, 0);
  return first ? first->data(kKeyRole).toDouble() : 0.0;
}

double ControlTable::chosen_key() const {
  const QList<QTableWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? 0.0 : key_of(chosen.front()->row());
}

void ControlTable::update_from_model() {
  if (!gr_.valid(h_)) return;
  const Value columns = gr_.get(h_, "ColumnName"), data = gr_.get(h_, "Data"),
              keys = gr_.get(h_, "RowName");
  const double value = number_in(gr_.get(h_, "Value"));
  const bool refilled = !(columns == columns_ && data == data_ && keys == keys_);
  if (refilled) fill(columns, data, keys);
  if (refilled || value != shown_value_) choose(value);
}

void ControlTable::fill(const Value& columns, const Value& data, const Value& keys) {
  const QSignalBlocker quiet(this);
  const QSignalBlocker quiet_header(horizontalHeader());
  columns_ = columns, data_ = data, keys_ = keys;
  horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // rows in Data's order
  QStringList names;
  if (columns.is_list())
    for (const Value& name : columns.list())
      names << QString::fromStdString(name.is_text() ? name.text() : "");
  const List rows = data.is_list() ? data.list() : List{};
  int width = static_cast<int>(names.size());
  for (const Value& r : rows)
    if (r.is_list()) width = std::max(width, static_cast<int>(r.list().size()));
  clearContents();
  setRowCount(static_cast<int>(rows.size()));
  setColumnCount(width);
  setHorizontalHeaderLabels(names);
  const Matrix key_row = keys.is_matrix() ? keys.matrix() : Matrix(0, 0);
  for (int r = 0; r < rowCount(); ++r) {
    const Value& cells = rows[static_cast<size_t>(r)];
    const List line = cells.is_list() ? cells.list() : List{cells};
    for (int c = 0; c < width; ++c)  // every cell an item: a sort moves whole rows
      setItem(r, c,
              new Cell(c < static_cast<int>(line.size()) ? line[static_cast<size_t>(c)] : Value()));
    item(r, 0)->setData(kKeyRole, r < key_row.size() ? key_row.data()[r] : 0.0);
  }
  resizeColumnsToContents();
}

void ControlTable::choose(double key) {
  const QSignalBlocker quiet(this);
  shown_value_ = key;
  clearSelection();
  if (key == 0) return;
  for (int r = 0; r < rowCount(); ++r)
    if (key_of(r) == key) {
      selectRow(r);
      scrollToItem(item(r, 0));
      return;
    }
}

void ControlTable::chosen_by_user() {
  if (!gr_.valid(h_)) return;
  const double key = chosen_key();
  const Value before = gr_.get(h_, "Value");
  gr_.set(h_, "Value", Value(key));
  shown_value_ = key;
  if (on_activate_(h_)) return;
  gr_.set(h_, "Value", before);  // refused: the table shows what the model holds
  choose(number_in(before));
}

}  // namespace tav

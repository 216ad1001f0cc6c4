#include "formats/foreign_text.h"
#include "formats/formats.h"

namespace tav {
namespace {

// The fields are split by tabs, as the header row written first says.
constexpr foreign::LabelRules kMorphojLabels{"\t", ""};

// A label that begins with a quote would read back as quoted text (its quotes dropped): it is
// written quoted as CSV writes text, each quote doubled, so that it reads back whole.
std::string label_field(const std::vector<std::string>& ids, Index i) {
  const std::string label = foreign::written_label(ids, i, kMorphojLabels);
  return label.front() == '"' ? quoted_text(label) : label;
}

}  // namespace

std::string morphoj_text(const Matrix& x, const std::vector<std::string>& ids, const Row& cs,
                         int digits) {
  const Index k = (x.cols() - 1) / 2;
  const bool sized = cs.size() == x.rows();
  std::string text = "ID";
  for (Index p = 1; p <= k; ++p) text += "\tx" + std::to_string(p) + "\ty" + std::to_string(p);
  text += sized ? "\tCentroidSize\n" : "\n";
  for (Index i = 0; i < x.rows(); ++i) {
    text += label_field(ids, i);
    for (Index c = 0; c < 2 * k; ++c) text += "\t" + foreign::number_text(x(i, c), digits);
    if (sized) text += "\t" + foreign::number_text(cs(i), digits);
    text += "\n";
  }
  return text;
}

}  // namespace tav

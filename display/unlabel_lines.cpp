/*
 * Forgets an axes' legend lines by storing an empty list under its "LegendLines" appdata.
 */
#include "display/legend.h"

namespace tav {

void unlabel_lines(Objects& g, Handle axes) { g.set_appdata(axes, "LegendLines", Value(List{})); }

}  // namespace tav

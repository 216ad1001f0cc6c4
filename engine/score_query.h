#pragma once
// Questions a window user asks of the shape-space window's scores, and of whichever axes lies
// under the pointer, answered from the engine's data (the shape space shown, the configurations
// in the main axes), not from the drawn objects.
#include <optional>
#include <string>

#include "platform/matrix.h"
#include "platform/objects.h"

namespace tav {

struct Session;

// The specimen (1-based row of the sample) whose score on the two shown components lies nearest
// (x, y) within the ellipse of radii rx, ry around it (data units of the scores axes); none when
// no score lies there or no shape space is shown. The first of equally near scores wins.
std::optional<Index> nearest_score(const Session& session, double x, double y, double rx,
                                   double ry);

// "specimen 7 of shells.tps (ID=a12): PC1 0.0123, PC2 -0.0045, distance 0.0561, outlier": the
// specimen named as the main window names it, its scores on the shown components, its Procrustes
// distance to the consensus and whether it is an outlier; "" for a specimen the shape space shown
// lacks, or none shown.
std::string describe_score(const Session& session, Index specimen);

// The pointer's two questions, asked of the axes `axes` under it: in the main axes (tagged
// "MainAxes") about the shown point nearest (x, y), in the shape-space scores (tagged
// "ShapeSpaceScores") about the nearest score, within radii rx, ry. A click selects the specimen
// found there (0 when none: the selection is removed); in other axes nothing is named and a click
// changes nothing.
std::string describe_in_axes(const Session& session, Handle axes, double x, double y, double rx,
                             double ry);
void select_in_axes(Session& session, Handle axes, double x, double y, double rx, double ry);

}  // namespace tav

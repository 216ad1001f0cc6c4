#pragma once
// The shape-space window's table of specimens: a row per specimen with its name, centroid size,
// Procrustes distance to the consensus and outlier flag; selecting a row picks the specimen out
// in every window.
#include <string>

#include "engine/sample.h"
#include "platform/objects.h"
#include "shape_space/shape_space.h"

namespace tav {

struct Session;

// The name a table gives specimen `specimen` (1-based row) of `sample`: the file's own ID (a TPS
// ID=, an NTS or MorphoJ label); "line N" for a file of rows, which names none; "specimen N"
// where a file with IDs leaves this one without.
std::string specimen_label(const Sample& sample, Index specimen);

// Adds to `figure` a control of Style "table", Tag "SpecimenTable", at `pixel_position` ([left
// bottom width height], pixels). ColumnName: "ID", "Centroid size", "Distance", "Outlier"; Data:
// a row per specimen of `s` (the session's loaded sample), its Outlier "yes" or "", ordered by
// Procrustes distance to the consensus, largest first, so that the outliers lead (equal
// distances in the sample's order); RowName: each row's specimen (1-based row of the sample).
// Selecting a row runs the action "SelectSpecimen". Returns the control.
Handle add_sample_table(Session& session, Handle figure, const ShapeSpace& s,
                        const Row& pixel_position);

}  // namespace tav

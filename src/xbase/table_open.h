// The ways the update opens a table component, written once: point it at a file of a folder
// with its production index, then open it shared or exclusive, or open it packed.
#pragma once

#include <string>

#include "xbase/table.h"

namespace xbase {

// Closes `table` if it is open (which makes a pending replacement final) and points it at
// `file` in `folder`, with the production index of the same name. Does not open it.
void PointTable(Table& table, const std::string& folder, const std::string& file);

// PointTable, then opens the table in the given mode. Failures of the open are not caught.
void OpenTable(Table& table, const std::string& folder, const std::string& file, bool exclusive);

// Opens the table exclusively, packs it (records marked deleted go for good), closes it and
// opens it again shared, so that other components may use it from here on.
void OpenPacked(Table& table, const std::string& folder, const std::string& file);

}  // namespace xbase

// The demo installation below the update folder: the data folder with tables in older
// structures, a client folder listed in mandant.dbf, two branch folders and the glass
// supplier price lists.
#pragma once

#include <string>

namespace demo {

// Writes the installation folder `veldra` (an absolute path) except its update folder.
void WriteInstallation(const std::string& veldra);

// Parts of the installation that the chain-store generator writes too.
// The folders: program and picture folders, the data folder with its old-copy, backup, report
// and price folders, the two branches with their old-copy folders.
void MakeInstallationFolders(const std::string& veldra);
// Place names: pairs of postcode and town, with two empty records that the update removes.
void WritePlaceNames(const std::string& daten);
// The glass supplier list of three suppliers.
void WriteSupplierList(const std::string& daten);
// Each of the three suppliers' type and price lists, in an older structure.
void WritePriceLists(const std::string& preise);

}  // namespace demo

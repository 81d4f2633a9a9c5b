// The demo installation below the update folder: the data folder with tables in older
// structures, a client folder listed in mandant.dbf, two branch folders and the glass
// supplier price lists.
#pragma once

#include <string>

namespace demo {

// Writes the installation folder `veldra` (an absolute path) except its update folder.
void WriteInstallation(const std::string& veldra);

}  // namespace demo

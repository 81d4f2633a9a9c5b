// The three folders of the price list reorganisation, all derived from the data path.
#pragma once

#include <string>

namespace prices {

struct PriceFolders {
  std::string templates;  // the data folder: supplier list and central tables
  std::string prices;     // <data>/preise: the supplier files
  std::string backups;    // <data>/preise/sich: one backup copy of each supplier data file

  // From the data path as the main window holds it (a trailing separator is allowed).
  static PriceFolders FromDataPath(const std::string& data_path);
};

}  // namespace prices

/*
 * Derives each folder from the one above it, so the data path is normalised once; nothing is
 * created or checked on disk.
 */
#include "prices/price_folders.h"

#include "platform/fs.h"
#include "run/run_context.h"

namespace prices {

PriceFolders PriceFolders::FromDataPath(const std::string& data_path) {
  PriceFolders folders;
  folders.templates = RunContext::NormPfad(data_path);
  folders.prices = folders.templates + platform::kSeparator + "preise";
  folders.backups = folders.prices + platform::kSeparator + "sich";
  return folders;
}

}  // namespace prices

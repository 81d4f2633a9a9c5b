// The release files that every run copies from the update folder into the installation, in
// the order in which they are deployed.
#pragma once

#include <span>
#include <string>
#include <string_view>

class RunContext;

namespace files {

struct DeployEntry {
  std::string_view folder;  // target folder below the installation root: "/", "/tools/", ...
  std::string_view file;    // file name as the release carries it (UTF-8)
};

// The 46 entries of the deployment list.
std::span<const DeployEntry> DeploymentList();

// Deploys every entry of the list, in order, into the installation below `root` (the
// installation folder without a trailing separator) through DeployFile (file_operations.h):
// missing release files and missing target folders are skipped silently.
void DeployRelease(RunContext& run, const std::string& root);

}  // namespace files

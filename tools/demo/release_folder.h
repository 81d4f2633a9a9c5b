// The update folder StruUp of the demo installation: the release files of the deployment
// list (small stand-ins for programs, libraries and report templates; real tables for the
// reference data), the reference files that every data folder receives, and the updater.
#pragma once

#include <string>

namespace demo {

// Writes the release into `struup`; `vlup_program` is copied in as "vlup" when it exists.
// Answers false (after printing why) when the updater could not be copied.
bool WriteReleaseFolder(const std::string& struup, const std::string& vlup_program);

}  // namespace demo

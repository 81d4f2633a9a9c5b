/*
 * Answers from environment variables whether a display is named; a variable set to nothing counts
 * as unset.
 */
#include "platform/console.h"

#include <cstdlib>

namespace platform {

namespace {

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

void PrepareConsole() {}

bool DisplayAvailable() {
  return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY");
}

}  // namespace platform

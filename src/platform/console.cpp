#include "platform/console.h"

namespace platform {

void PrepareConsole() {}

}  // namespace platform

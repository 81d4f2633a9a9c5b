// Windows has no permission bits for a folder that a test could take away (its read-only
// attribute does not stop new files), so the tests that need them are skipped there.
#include "support/no_permission_override.h"

namespace testing_support {

NoPermissionOverride::NoPermissionOverride() {
  effective_ = false;
}

NoPermissionOverride::~NoPermissionOverride() = default;

}  // namespace testing_support

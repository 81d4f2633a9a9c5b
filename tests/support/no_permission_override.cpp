/*
 * The constructor clears the overriding capabilities from the thread's effective set, and the
 * destructor puts the saved bits back. The permitted set stays as it was, which is what lets the
 * kernel accept their return.
 */
#include "support/no_permission_override.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

namespace {

bool Capabilities(__user_cap_data_struct (&data)[2], bool set) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

constexpr unsigned kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

}  // namespace

NoPermissionOverride::NoPermissionOverride() {
  __user_cap_data_struct data[2] = {};
  if (!Capabilities(data, false)) {
    // Without an answer from the kernel the user id decides.
    effective_ = ::geteuid() != 0;
    return;
  }
  saved_effective_ = data[0].effective;
  // Nothing to drop; effective_ keeps its default, true.
  if ((data[0].effective & kOverrides) == 0) return;
  data[0].effective &= ~kOverrides;
  dropped_ = Capabilities(data, true);
  effective_ = dropped_;
}

NoPermissionOverride::~NoPermissionOverride() {
  if (!dropped_) return;
  __user_cap_data_struct data[2] = {};
  if (!Capabilities(data, false)) return;
  data[0].effective = saved_effective_;
  Capabilities(data, true);
}

}  // namespace testing_support

#include "xbase/sysprop.h"

#include <array>
#include <cstring>

#include "xbase/collation.h"

namespace xbase {

int sx_SysProp(uint16_t item, const void* data) {
  if (item == kSysPropCollation) {
    if (data == nullptr) return -1;
    std::array<uint16_t, 256> weights{};
    std::memcpy(weights.data(), data, sizeof(weights));
    SetActiveCollation(weights);
    return 0;
  }
  return -1;
}

}  // namespace xbase

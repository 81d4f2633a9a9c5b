#include "xbase/collation.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/bytes.h"
#include "base/letters.h"

namespace xbase {

namespace {

std::array<uint16_t, 256> IdentityWeights() {
  std::array<uint16_t, 256> w{};
  for (int i = 0; i < 256; ++i) w[i] = static_cast<uint16_t>(i);
  return w;
}

// Upper case of Windows-1252: a-z always; the accented lower-case letters only when `extended`.
std::array<uint8_t, 256> UpperTable(bool extended) {
  std::array<uint8_t, 256> u{};
  for (int i = 0; i < 256; ++i) {
    const auto byte = static_cast<uint8_t>(i);
    u[i] = extended ? base::UpperCp1252(byte)
                    : static_cast<uint8_t>(base::UpperAscii(static_cast<char>(byte)));
  }
  return u;
}

std::mutex& ActiveMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<const Collation>& ActiveSlot() {
  static std::shared_ptr<const Collation> active = std::make_shared<const Collation>();
  return active;
}

}  // namespace

Collation::Collation() : weights_(IdentityWeights()), upper_(UpperTable(false)) {
  for (int i = 0; i < 256; ++i) ranks_[i] = static_cast<uint8_t>(i);
}

Collation::Collation(const std::array<uint16_t, 256>& weights) : weights_(weights) {
  byte_order_ = true;
  for (int i = 1; i < 256; ++i) {
    if (weights_[i] <= weights_[i - 1]) {
      byte_order_ = false;
      break;
    }
  }
  upper_ = UpperTable(!byte_order_);
  // At most 256 different weights: their ranks fit in a byte and order as the weights do.
  std::vector<uint16_t> distinct(weights_.begin(), weights_.end());
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  for (int i = 0; i < 256; ++i) {
    ranks_[i] = static_cast<uint8_t>(
        std::lower_bound(distinct.begin(), distinct.end(), weights_[i]) - distinct.begin());
  }
}

int Collation::Compare(const uint8_t* a, const uint8_t* b, size_t n) const {
  // Equal bytes have equal weights, so the weights can first differ at the first byte that
  // differs, and that byte decides when all weights are equal. Index keys often share long
  // beginnings (the same name, the same date), which this passes eight bytes at a time.
  const size_t first = base::SharedLength(a, b, n);
  if (first == n) return 0;
  if (!byte_order_) {
    for (size_t i = first; i < n; ++i) {
      const uint16_t wa = weights_[a[i]];
      const uint16_t wb = weights_[b[i]];
      if (wa != wb) return wa < wb ? -1 : 1;
    }
  }
  return a[first] < b[first] ? -1 : 1;
}

std::shared_ptr<const Collation> ActiveCollation() {
  std::lock_guard<std::mutex> lock(ActiveMutex());
  return ActiveSlot();
}

void SetActiveCollation(const std::array<uint16_t, 256>& weights) {
  auto next = std::make_shared<const Collation>(weights);
  std::lock_guard<std::mutex> lock(ActiveMutex());
  ActiveSlot() = std::move(next);
}

}  // namespace xbase

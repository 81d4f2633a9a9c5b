#include "xbase/collation.h"

#include <cstring>
#include <mutex>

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

Collation::Collation() : weights_(IdentityWeights()), upper_(UpperTable(false)) {}

Collation::Collation(const std::array<uint16_t, 256>& weights) : weights_(weights) {
  byte_order_ = true;
  for (int i = 1; i < 256; ++i) {
    if (weights_[i] <= weights_[i - 1]) {
      byte_order_ = false;
      break;
    }
  }
  upper_ = UpperTable(!byte_order_);
}

int Collation::Compare(const uint8_t* a, const uint8_t* b, size_t n) const {
  if (!byte_order_) {
    for (size_t i = 0; i < n; ++i) {
      const uint16_t wa = weights_[a[i]];
      const uint16_t wb = weights_[b[i]];
      if (wa != wb) return wa < wb ? -1 : 1;
    }
  }
  const int c = std::memcmp(a, b, n);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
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

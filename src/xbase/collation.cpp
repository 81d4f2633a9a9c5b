#include "xbase/collation.h"

#include <cstring>
#include <mutex>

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
  for (int i = 0; i < 256; ++i) u[i] = static_cast<uint8_t>(i);
  for (int c = 'a'; c <= 'z'; ++c) u[c] = static_cast<uint8_t>(c - 0x20);
  if (extended) {
    // à..þ -> À..Þ, except ÷ (0xF7), which is no letter. ß (0xDF) and µ (0xB5) have no
    // single-byte capital and stay.
    for (int c = 0xE0; c <= 0xFE; ++c) {
      if (c != 0xF7) u[c] = static_cast<uint8_t>(c - 0x20);
    }
    u[0x9A] = 0x8A;  // š -> Š
    u[0x9C] = 0x8C;  // œ -> Œ
    u[0x9E] = 0x8E;  // ž -> Ž
    u[0xFF] = 0x9F;  // ÿ -> Ÿ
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

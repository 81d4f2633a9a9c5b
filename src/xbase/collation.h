// The character order of character keys and the upper-case mapping that goes with it.
//
// The engine holds one process-wide order, set at start-up through sx_SysProp(1101, weights):
// 256 16-bit weights, one per byte value of the table code page (Windows-1252). Two character
// keys compare by the weights of their bytes, position by position; when all weights are equal
// the raw bytes decide, so the order is total and two different keys never compare equal.
// Before anything is set the order is plain byte order (the weights 0..255), which is also what
// an index file made with the default settings of another engine expects.
//
// upper() follows the order in force: with plain byte order it changes only a-z (bytes >= 0x80
// stay as they are); with any other order it also maps the lower-case letters of Windows-1252
// above 0x7F to their capitals (ä -> Ä, é -> É, š -> Š, œ -> Œ, ž -> Ž, ÿ -> Ÿ, ...). One switch
// for both keeps keys and order consistent: an installation that sorts umlauts with their base
// letters also upper-cases them.
//
// Numeric, date and logical keys never go through the weights; they compare bytewise.
//
// The updater hands over the German order (run/collate.h, `Collate`): digits before letters,
// upper and lower case of a letter with the same weight, Ä/ä with A, Ö/ö with O, Ü/ü with U,
// ß with S and every other accented letter with its base letter; keys that differ only in
// case or accents are then ordered by their bytes. So "Abel" < "Ärzte" < "Azur" < "Bach" and
// "Ober" < "Öl" < "Otto", where plain byte order puts every umlaut after "Z".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace xbase {

class Collation {
 public:
  // Plain byte order.
  Collation();
  // The order given by 256 weights (byte value -> weight).
  explicit Collation(const std::array<uint16_t, 256>& weights);

  // True when the weights order the bytes exactly as their values do (then the engine compares
  // with memcmp and upper() leaves bytes >= 0x80 alone).
  bool byte_order() const { return byte_order_; }
  uint16_t weight(uint8_t byte) const { return weights_[byte]; }
  // The byte's weight as its rank among the different weights of the order (0 for the
  // smallest): one byte that orders exactly as the weight does, so that eight of them make one
  // 64-bit number to compare.
  uint8_t rank(uint8_t byte) const { return ranks_[byte]; }

  // Three-way comparison of two keys of n bytes: weights first, then raw bytes.
  int Compare(const uint8_t* a, const uint8_t* b, size_t n) const;

  // The byte that upper() makes of `byte` under this order.
  uint8_t Upper(uint8_t byte) const { return upper_[byte]; }

 private:
  std::array<uint16_t, 256> weights_{};
  std::array<uint8_t, 256> upper_{};
  std::array<uint8_t, 256> ranks_{};
  bool byte_order_ = true;
};

// The order in force. The snapshot stays valid (and unchanged) even if the order is replaced
// later; index files and compiled expressions keep the snapshot they were made with.
std::shared_ptr<const Collation> ActiveCollation();

// Replaces the order in force (what sx_SysProp(1101, ...) does). Not thread-safe against
// concurrent use of the engine: call it at start-up, before any table is opened.
void SetActiveCollation(const std::array<uint16_t, 256>& weights);

}  // namespace xbase

// Collate: the character order that the updater hands to the table engine at start-up.
//
// "German order" for Windows-1252 text, as the 256 weights of `Collate` define it (lower
// weight sorts first; bytes of equal weight fall back to their byte values, see
// xbase/collation.h):
//   1. control characters 0x00-0x1F, in byte order;
//   2. the blank, then the no-break space (0xA0);
//   3. punctuation and symbols, in byte order: ASCII !"#$%&'()*+,-./ :;<=>?@ [\]^_` {|}~ DEL,
//      then the non-letters of 0x80-0xBF (€ ‚ „ … † ‡ ˆ ‰ ‹ ‘ ’ “ ” • – — ˜ ™ › ¡ ¢ £ ¤ ¥ ¦ §
//      ¨ © ª « ¬ ® ¯ ° ± ² ³ ´ µ ¶ · ¸ ¹ º » ¼ ½ ¾ ¿ and the unassigned codes), × and ÷;
//   4. the digits 0-9;
//   5. the letters A-Z. Upper and lower case weigh the same, and each accented letter weighs
//      the same as its base letter: Ä/ä, À, Á, Â, Ã, Å, Æ with A; Ç with C; Ð with D; È, É, Ê,
//      Ë with E; ƒ with F; Ì, Í, Î, Ï with I; Ñ with N; Ö/ö, Ò, Ó, Ô, Õ, Ø, Œ with O; ß, Š with
//      S; Ü/ü, Ù, Ú, Û with U; Ý, Ÿ with Y; Ž with Z; Þ after Z.
// So "Abel" < "Ärzte" < "Azur" < "Bach" and "Ober" < "Öl" < "Otto", digits before letters,
// "abel" next to "Abel". Keys that differ only in case or accents are ordered by their bytes
// (upper case before lower case, plain letters before accented ones).
//
// With this order in force upper() also upper-cases the accented letters (ä -> Ä).
#pragma once

#include <array>
#include <cstdint>

// The 256 weights (byte value -> weight) of the German order described above.
extern const std::array<uint16_t, 256> Collate;

// Hands `Collate` to the table engine (system property item 1101). Called once at start-up,
// before any table is opened.
void ApplyCollation();

/*
 * Derives each demo value from nothing but a hash of table name, row and field name, so no state
 * is kept and rows can be asked for in any order. SampleValue computes that number once, switches
 * on the field type and takes dates, amounts or list positions from it. Character fields wider
 * than one go on to TextFor, which looks for fragments of the field name. Text passes through
 * TableText last, which converts it and cuts it to the width.
 */
#include "sample_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "xbase/calendar.h"
#include "xbase/codepage.h"

namespace demo {

namespace {

// The position in a list is the hash modulo the list's length, so adding or removing an entry
// changes the values of nearly every row that draws from that list.
constexpr std::string_view kSurnames[] = {
    "Müller",    "Schäfer", "Köhler",   "Weiß",    "Bäcker",  "Groß",     "Jürgens", "Möller",
    "Schröder",  "Krämer",  "Hoffmann", "Wagner",  "Günther", "Schütz",   "Fuchs",   "Lößner",
    "Dünnebier", "Kühn",    "Becker",   "Zöllner", "Schulze", "Brückner", "Vogt",    "Häußler",
};
constexpr std::string_view kFirstNames[] = {
    "Jürgen",    "Björn", "Käthe", "Sören",   "Jörg",  "Anna",   "Lena",   "Günter",
    "Hannelore", "Ömer",  "Zoë",   "Mareike", "Klaus", "Gisela", "Frieda", "Süleyman",
};
constexpr std::string_view kStreets[] = {
    "Hauptstraße",  "Bahnhofstraße", "Schloßallee", "Am Mühlbach", "Gartenweg",
    "Lindenstraße", "Königsplatz",   "Rosenstraße", "Fährstraße",  "Dorfstraße",
};
constexpr std::string_view kTowns[] = {
    "München",  "Köln",   "Düsseldorf",  "Görlitz",   "Lübeck",   "Fürth",
    "Würzburg", "Gießen", "Saarbrücken", "Osnabrück", "Tübingen", "Bad Tölz",
};
constexpr std::string_view kProducts[] = {
    "Gleitsichtglas 1,6 entspiegelt",
    "Korrektionsfassung Titan",
    "Sonnenbrille polarisiert",
    "Monatslinse torisch",
    "Pflegemittel 360 ml",
    "Brillenetui Leder",
    "Einstärkenglas 1,5 Hartschicht",
    "Bildschirmarbeitsplatzbrille",
    "Kinderfassung flexibel",
    "Blaulichtfilter-Gläser",
    "Lupe 3,5-fach beleuchtet",
    "Tageslinsen 30er Packung",
};
constexpr std::string_view kCompanies[] = {
    "Optik Müller GmbH",    "Augenarztpraxis Dr. Schäfer", "Brillenglaswerk Süd KG",
    "Kontaktlinsen Köhler", "Fassungen Weiß & Söhne",      "Hörakustik Groß",
};
constexpr std::string_view kRemarks[] = {
    "Kunde wünscht Rückruf wegen der Gleitsichtbrille.",
    "Fassung beim Abholen nachgerichtet; Bügel gekürzt.",
    "Garantiefall: Glas ersetzt, Kosten übernimmt der Hersteller.",
    "Sehtest am Vormittag bevorzugt, Termin telefonisch bestätigen.",
    "Zweitbrille mit 20 % Nachlass angeboten.",
    "Kontaktlinsen-Nachkontrolle in 6 Wochen.",
};
constexpr std::string_view kPostcodes[] = {"80331", "50667", "40213", "02826", "23552", "90762",
                                           "97070", "35390", "66111", "49074", "72070", "83646"};

// A small, fixed pseudo-random number per table, row and field.
uint32_t Mix(const std::string& table, int row, const std::string& field) {
  // FNV-1a over the names. The slash keeps table "AB" with field "C" apart from table "A" with
  // field "BC".
  uint32_t h = 2166136261u;
  for (char c : table + "/" + field) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // The row is cast before multiplying because unsigned arithmetic may wrap, while signed overflow
  // would be undefined.
  h ^= static_cast<uint32_t>(row) * 2654435761u;
  // These shifts fold high bits into the low ones, which matter most because callers mainly take
  // remainders by small numbers.
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return h;
}

template <size_t N>
std::string_view Pick(const std::string_view (&list)[N], uint32_t n) {
  // N comes from the array itself, so the index stays in range: 29 with the 12 towns gives 29 % 12
  // = 5, "Fürth".
  return list[n % N];
}

bool Has(const std::string& name, std::string_view part) {
  return name.find(part) != std::string::npos;
}

// The first match wins, so order matters: VORNAME also contains NAM, SORT contains ORT, and PLZORT
// contains PLZ. Put a longer fragment before the shorter one it includes. Matching is
// case-sensitive; a name without a match gets a product.
std::string TextFor(const std::string& name, int row, uint32_t n) {
  if (Has(name, "VNA") || Has(name, "VORNAME")) return std::string(Pick(kFirstNames, n));
  if (Has(name, "FA") || Has(name, "FIRMA") || Has(name, "HERSTELLER")) {
    return std::string(Pick(kCompanies, n));
  }
  if (Has(name, "NAM") || Has(name, "SORT")) return std::string(Pick(kSurnames, n));
  if (Has(name, "STR")) {
    // House numbers run from 1 to 120: n = 250 gives "Hauptstraße 11".
    return std::string(Pick(kStreets, n)) + " " + std::to_string(n % 120 + 1);
  }
  if (Has(name, "PLZORT") || Has(name, "ORT")) return std::string(Pick(kTowns, n));
  if (Has(name, "PLZ")) return std::string(Pick(kPostcodes, n));
  if (Has(name, "TEL") || Has(name, "MOBIL") || Has(name, "FAX")) {
    // The remainders fix the length at four digits, a space and six digits: n = 1234 gives "0734
    // 101234".
    return "0" + std::to_string(200 + n % 700) + " " + std::to_string(100000 + n % 900000);
  }
  if (Has(name, "MAIL")) {
    return "kunde" + std::to_string(row + 1) + "@beispiel-optik.de";
  }
  if (Has(name, "BEZ") || Has(name, "MOD") || Has(name, "AKTION")) {
    return std::string(Pick(kProducts, n));
  }
  if (Has(name, "BEM") || Has(name, "TEXT") || Has(name, "VERMERK")) {
    return std::string(Pick(kRemarks, n));
  }
  if (Has(name, "NR") || Has(name, "CODE") || Has(name, "KZ")) {
    // Built from the row instead of the hash, so rows of one table get distinct numbers, starting
    // at 1000.
    return std::to_string(1000 + row);
  }
  return std::string(Pick(kProducts, n));
}

}  // namespace

std::string TableText(const std::string& utf8, int width) {
  // Converting comes before cutting, since an umlaut takes two bytes in UTF-8 but one in
  // Windows-1252: "Müller" then fits a width of 6.
  std::string text = xbase::Utf8ToCp1252(utf8);
  // The width must not be negative, as it becomes a size_t. Trailing spaces go after the cut, so
  // "Bad Tölz" at width 4 ends as "Bad".
  if (static_cast<int>(text.size()) > width) text.resize(static_cast<size_t>(width));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

xbase::Value SampleValue(const std::string& table, int row, const FieldDef& field) {
  const uint32_t n = Mix(table, row, field.name);
  switch (field.type) {
    case xbase::FieldType::Date: {
      const int year = 2012 + static_cast<int>(n % 13);
      const int month = 1 + static_cast<int>((n >> 8) % 12);
      // Stopping at day 28 makes the date valid in every month. For n = 328455 the three steps
      // give 2022, 12 and 6.
      const int day = 1 + static_cast<int>((n >> 16) % 28);
      return xbase::Date{xbase::JulianDay(year, month, day)};
    }
    case xbase::FieldType::Logical:
      return (n % 3) == 0;
    case xbase::FieldType::Memo:
      return TableText(std::string(Pick(kRemarks, n)) + "\r\n" + std::string(Pick(kRemarks, n / 7)),
                       10000);
    case xbase::FieldType::Numeric:
    case xbase::FieldType::Float: {
      // The largest value the field holds: digits before the point, the point, decimals.
      const int whole_digits = field.width - (field.decimals > 0 ? field.decimals + 1 : 0);
      // At most six whole digits are used, however wide the field. Width 8 with 2 decimals leaves
      // 5 digits and a limit of 99999.
      const double limit = std::pow(10.0, std::min(whole_digits, 6)) - 1;
      if (field.decimals == 0) {
        const bool numbering = Has(field.name, "NR") || Has(field.name, "NUM");
        const double value = numbering ? row + 1 : static_cast<double>(n % 500);
        // Numbering stops at the limit: in a field of width 2, row 98 and all later rows get 99.
        return std::min(value, limit);
      }
      const double cents = static_cast<double>(n % 50000 + 100);
      const double value = std::min(cents / 100.0, limit);
      const double scale = std::pow(10.0, field.decimals);
      // Rounds to the field's own decimals, so 12.34 becomes 12.3 with one decimal. The limit is a
      // whole number, so rounding cannot exceed it.
      return std::round(value * scale) / scale;
    }
    case xbase::FieldType::Character:
      break;
  }
  // A single character has no room for a word, so it becomes a J or N flag.
  if (field.width <= 1) return TableText((n % 2) ? "J" : "N", 1);
  return TableText(TextFor(field.name, row, n), field.width);
}

}  // namespace demo

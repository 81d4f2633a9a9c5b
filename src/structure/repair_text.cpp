/*
 * Turns the counts and damage notes of a salvage report into German sentences for the protocol.
 * RepairTexts starts from the list that DataFileRepairs returns and appends its own texts, which
 * fixes their order. A count of zero or an empty damage string means that there is nothing to tell
 * and adds no text. The functions keep no state and only read the report.
 */
#include "structure/repair_text.h"

namespace structure {

namespace {

std::string Records(uint64_t n) {
  return std::to_string(n) + (n == 1 ? " Datensatz" : " Datensätze");
}

// "von 1 Datensatz", "von 5 Datensätzen".
std::string OfRecords(uint64_t n) {
  // The dative after "von" needs the plural "Datensätzen", which Records does not give.
  return "von " + std::to_string(n) + (n == 1 ? " Datensatz" : " Datensätzen");
}

}  // namespace

std::vector<std::string> DataFileRepairs(const xbase::SalvageReport& r) {
  std::vector<std::string> texts;
  // With 10 in the header and 12 whole records found, the text names both and the 2 extra ones.
  // Equal counts add nothing, and the unsigned subtraction runs only where it cannot go below
  // zero.
  if (r.records > r.header_count) {
    texts.push_back("der Dateikopf nannte " + Records(r.header_count) + ", die Datei enthält " +
                    std::to_string(r.records) + " ganze; " + Records(r.records - r.header_count) +
                    " hinter der Angabe des Dateikopfs werden mit übernommen");
  } else if (r.records < r.header_count) {
    texts.push_back("der Dateikopf nannte " + Records(r.header_count) + ", die Datei enthält nur " +
                    std::to_string(r.records) + " ganze (Datei zu kurz)");
  }
  if (r.cut_record != 0) {
    texts.push_back("der letzte Datensatz (Nummer " + std::to_string(r.cut_record) +
                    ") ist unvollständig (" + std::to_string(r.cut_bytes) +
                    " Bytes) und wird verworfen");
  }
  if (r.bytes_after_end != 0) {
    texts.push_back(std::to_string(r.bytes_after_end) +
                    " Bytes hinter den Datensätzen werden nicht übernommen");
  }
  return texts;
}

std::vector<std::string> RepairTexts(const xbase::SalvageReport& r, const std::string& recovered) {
  std::vector<std::string> texts = DataFileRepairs(r);
  if (!r.index_damage.empty()) {
    texts.push_back("der Index war beschädigt und wird neu aufgebaut (" + r.index_damage + ")");
  }
  if (!r.memo_damage.empty()) {
    texts.push_back("Memodatei unbrauchbar (" + r.memo_damage + "): die Memofelder " +
                    OfRecords(r.memo_lost_file) + " bleiben leer");
  }
  // Tested apart from the damage of the whole memo file, so one table can get both texts, each
  // with its own count.
  if (r.memo_lost_pointer != 0) {
    texts.push_back("Memoverweise außerhalb der Memodatei: die Memofelder " +
                    OfRecords(r.memo_lost_pointer) + " bleiben leer");
  }
  if (!r.long_names_damage.empty()) {
    texts.push_back("Langnamen-Datei unbrauchbar (" + r.long_names_damage +
                    "): gelesen mit den Feldnamen des Dateikopfs");
  }
  if (!recovered.empty()) {
    texts.push_back("Langnamen über die ersten 10 Zeichen wiedergewonnen: " + recovered);
  }
  return texts;
}

}  // namespace structure

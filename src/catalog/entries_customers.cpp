// Catalog entries of the customer and correspondence tables: the customer table with its two tables
// of the same structure, names and addresses, letters and document lists, mail dispatch, inquiries,
// appointments and the chronicle, doctors, eye tests, surveys, places and picture lists.
//
// Data only, in catalog order: per table its request names, fields (name, type letter,
// width, decimals) and index tags (name, key expression, direction), each in the order
// in which the table defines them. Names and key expressions are written exactly as the
// tables use them, letter case included.
#include "catalog/entry.h"

namespace catalog {
namespace {

// 7: ARZT
constexpr std::string_view kArztRequests[] = {"ARZT"};
// Type letters follow the xBase convention: C is text padded with blanks to its width, N a number
// whose width includes sign and decimal point, D a date, and M a memo whose ten characters are
// only the reference kept in the record.
constexpr FieldSpec kArztFields[] = {
    {"AR_NR", 'C', 4, 0},   {"AR_KNR", 'C', 12, 0},  {"AR_FA", 'C', 50, 0},  {"AR_NAM", 'C', 50, 0},
    {"AR_STR", 'C', 25, 0}, {"AR_PLZ", 'C', 5, 0},   {"AR_ORT", 'C', 20, 0}, {"AR_TEL", 'C', 30, 0},
    {"AR_MIT", 'C', 1, 0},  {"AR_TEXT", 'M', 10, 0},
};
// AR_NR is text, so it sorts character by character: left-aligned "10" comes before "9". Both keys
// are upper-cased, so a search value must be upper-cased too.
constexpr TagSpec kArztTags[] = {
    {"ARNR", "upper(AR_NR)", false},
    {"ARMIT", "upper(AR_MIT)", false},
};

// 8: AUFKUND, KUNDETT, BONUSKUND
constexpr std::string_view kAufkundRequests[] = {"AUFKUND", "KUNDETT", "BONUSKUND"};
// One structure serves the three request names above, so a change to a width or name here affects
// three tables. Widths limit values: RABWERT with 5,2 holds at most 99.99, since 100.00 needs six
// characters, and VNNR ends at 99999.
constexpr FieldSpec kAufkundFields[] = {
    {"VNNR", 'N', 5, 0},        {"MAXBRKANR", 'N', 5, 0},   {"MAXCLKANR", 'N', 5, 0},
    {"MAXRPKANR", 'N', 5, 0},   {"KKNR", 'C', 9, 0},        {"VL_VERSNUM", 'C', 12, 0},
    {"VL_VNA", 'C', 40, 0},     {"VL_NAM", 'C', 40, 0},     {"NAMZUSATZ", 'C', 15, 0},
    {"TITEL", 'C', 15, 0},      {"STRASSE", 'C', 40, 0},    {"LKZ", 'C', 3, 0},
    {"PLZ", 'C', 7, 0},         {"ORT", 'C', 40, 0},        {"VL_GEB", 'D', 8, 0},
    {"GEBTAG", 'C', 5, 0},      {"VL_ANR", 'N', 1, 0},      {"VL_ANREDE", 'C', 1, 0},
    {"VL_STATUS", 'C', 4, 0},   {"VL_STATERG", 'C', 3, 0},  {"GUELTIG", 'C', 4, 0},
    {"VL_KENN", 'C', 3, 0},     {"VL_KENN2", 'C', 3, 0},    {"VL_KENN3", 'C', 3, 0},
    {"BRLASTDAT", 'D', 8, 0},   {"CLLASTDAT", 'D', 8, 0},   {"VL_BERUF", 'C', 40, 0},
    {"VL_WERBUNG", 'C', 60, 0}, {"VL_WSPERRE", 'C', 1, 0},  {"WSPERGRUND", 'C', 15, 0},
    {"TEL", 'C', 35, 0},        {"EMAIL", 'C', 40, 0},      {"MOBIL", 'C', 20, 0},
    {"BEM", 'M', 10, 0},        {"UP_NAME", 'C', 20, 0},    {"NAME_VNA", 'C', 40, 0},
    {"UP_ANREDE", 'C', 5, 0},   {"UP_PANREDE", 'C', 30, 0}, {"ABW_RADR1", 'C', 60, 0},
    {"ABW_RADR2", 'C', 60, 0},  {"ABW_RADR3", 'C', 60, 0},  {"ABW_RADR4", 'C', 60, 0},
    {"UP_BRIEFAW", 'C', 40, 0}, {"BLZ", 'C', 8, 0},         {"KONTO", 'C', 10, 0},
    {"BANK", 'C', 40, 0},       {"KINH", 'C', 60, 0},       {"BIC", 'C', 11, 0},
    {"IBAN", 'C', 27, 0},       {"RABTEXT", 'C', 60, 0},    {"RABWERT", 'N', 5, 2},
    {"GESUMS", 'N', 9, 2},      {"VNA_NAME", 'C', 40, 0},   {"HG_ADR1", 'C', 80, 0},
    {"HG_ADR2", 'C', 80, 0},    {"HG_ADR3", 'C', 80, 0},    {"HG_ADR4", 'C', 80, 0},
    {"HG_ADR5", 'C', 80, 0},    {"HG_REPR", 'N', 8, 2},     {"HG_REPL", 'N', 8, 2},
    {"HG_GERR", 'C', 60, 0},    {"HG_GERL", 'C', 60, 0},    {"HG_HERR", 'C', 60, 0},
    {"HG_HERL", 'C', 60, 0},    {"HG_SERR", 'C', 60, 0},    {"HG_SERL", 'C', 60, 0},
    {"HG_DATR", 'D', 8, 0},     {"HG_DATL", 'D', 8, 0},     {"AUNFKZ", 'C', 20, 0},
    {"HG_ZDAT", 'D', 8, 0},     {"FILIALE", 'C', 3, 0},     {"HG_KZ", 'C', 2, 0},
    {"HG_ZANP", 'D', 8, 0},     {"HG_REPRN", 'N', 8, 2},    {"HG_REPLN", 'N', 8, 2},
    {"HG_REPMW", 'N', 8, 2},    {"HG_RNETTO", 'N', 8, 2},   {"HG_RGES", 'N', 8, 2},
    {"HG_RECHNR", 'N', 8, 0},   {"HG_RECHDAT", 'D', 8, 0},  {"PERSANR", 'C', 1, 0},
    {"WSPMAIL", 'C', 1, 0},     {"WSPTEL", 'C', 1, 0},      {"WSPSMS", 'C', 1, 0},
    {"BONVERSDAT", 'D', 8, 0},  {"BONSATZ", 'N', 6, 0},     {"BonEinJN", 'C', 1, 0},
    {"KERECH", 'C', 1, 0},      {"XRECHKZ", 'C', 1, 0},
};
// Keys must have a fixed length. VL_NAM keeps its padding, so in AKNAM the VL_VNA part begins at
// character 41 of 80, and a search on both parts has to pad the first to 40. dtos turns 3 May 1960
// into "19600503", which makes text order equal to date order. AKGTAG uses GEBTAG as stored,
// without upper.
constexpr TagSpec kAufkundTags[] = {
    {"AKKNR", "str(VNNR,5)", false},      {"AKNAM", "upper(VL_NAM)+upper(VL_VNA)", false},
    {"AKGEB", "dtos(VL_GEB)", false},     {"AKTEL", "upper(TEL)", false},
    {"AKSTR", "upper(STRASSE)", false},   {"AKGTAG", "GEBTAG", false},
    {"AKHG", "upper(HG_KZ)", false},      {"AKMOB", "upper(MOBIL)", false},
    {"AKBON", "dtos(BONVERSDAT)", false},
};

// 9: BRIEFE
constexpr std::string_view kBriefeRequests[] = {"BRIEFE"};
// VNNR has the same type and width as in the customer table, so a number that fits there fits
// here.
constexpr FieldSpec kBriefeFields[] = {
    {"VNNR", 'N', 5, 0},
    {"DATUM", 'D', 8, 0},
    {"BRIEFE", 'C', 40, 0},
};
// VNDAT groups records by VNNR and orders them by date within it. str pads on the left: 42 on 5
// March 2024 gives three blanks, "42" and "20240305", 13 characters in total.
constexpr TagSpec kBriefeTags[] = {
    {"VNNR", "str(VNNR,5)", false},
    {"VNDAT", "str(VNNR,5)+dtos(datum)", false},
};

// 10: AUFNAM
constexpr std::string_view kAufnamRequests[] = {"AUFNAM"};
// VL_VNA is 20 wide here but 40 in the customer table, so a longer name from there does not fit;
// VL_ANR agrees in both.
constexpr FieldSpec kAufnamFields[] = {
    {"VL_VNA", 'C', 20, 0},
    {"VL_ANR", 'N', 1, 0},
};
// The key is upper-cased, so a lookup by name works for differing letter case only if the sought
// name is upper-cased first.
constexpr TagSpec kAufnamTags[] = {
    {"VNAM", "upper(VL_VNA)", false},
};

// 37: NACHFRAG
constexpr std::string_view kNachfragRequests[] = {"NACHFRAG"};
// VNNR and KANR are both five digits wide, which the lengths in the tag below rely on; widen a
// field and its str call together.
constexpr FieldSpec kNachfragFields[] = {
    {"DATUM", 'D', 8, 0}, {"NAME", 'C', 35, 0},    {"TELEFON", 'C', 25, 0}, {"VNNR", 'N', 5, 0},
    {"KANR", 'N', 5, 0},  {"VERMERK", 'C', 50, 0}, {"VERK", 'C', 2, 0},     {"ABGEHOLT", 'C', 1, 0},
};
// The fixed lengths keep the two numbers apart. Without padding, 4 with 23 and 42 with 3 would
// both give "423"; with five characters each, the second number starts at character 6.
constexpr TagSpec kNachfragTags[] = {
    {"NACHFRAG", "str(VNNR,5)+str(KANR,5)", false},
};

// 42: ORT
constexpr std::string_view kOrtRequests[] = {"ORT"};
// PLZ has the seven characters that the customer and address tables also use, while AR_PLZ in the
// doctor table has only five.
constexpr FieldSpec kOrtFields[] = {
    {"PLZORT", 'C', 25, 0},
    {"PLZ", 'C', 7, 0},
};
// Two single-field tags allow a lookup in either direction, from PLZ to PLZORT or back. Neither
// key is a combination, so rows with an equal PLZ have no defined order by PLZORT.
constexpr TagSpec kOrtTags[] = {
    {"ORTPLZ", "upper(PLZ)", false},
    {"ORTORT", "upper(PLZORT)", false},
};

// 43: AGENDA
constexpr std::string_view kAgendaRequests[] = {"AGENDA"};
// Time is held twice, as ZEIT with two decimals and as the whole number NZEIT. Only NZEIT enters
// the index keys, so changing ZEIT alone leaves a record at its old place in the order.
constexpr FieldSpec kAgendaFields[] = {
    {"AR_NR", 'C', 4, 0},    {"DATUM", 'D', 8, 0},    {"ZEIT", 'N', 5, 2},
    {"NZEIT", 'N', 4, 0},    {"ZEITBIS", 'N', 5, 2},  {"ACTION", 'C', 55, 0},
    {"ACTION2", 'C', 55, 0}, {"ACTION3", 'C', 55, 0}, {"WOCHENTAG", 'C', 2, 0},
    {"TEXT", 'M', 10, 0},    {"XXX", 'C', 2, 0},
};
// A record of 5 March 2024 with NZEIT 930 gets the key "20240305 930". The blank from str sorts
// before a digit, so 930 comes before 1000. AGMIT puts the four characters of AR_NR in front,
// unlike ARNR without upper, so a search must use the stored letter case.
constexpr TagSpec kAgendaTags[] = {
    {"AGENDA", "DToS(DATUM)+str(NZEIT,4)", false},
    {"AGMIT", "AR_NR+DToS(DATUM)+str(NZEIT,4)", false},
};

// 44: CHRONIK
constexpr std::string_view kChronikRequests[] = {"CHRONIK"};
// Much of this matches AGENDA in name and width, but VNNR is added and NZEIT is absent, so records
// cannot be copied between the two by field position.
constexpr FieldSpec kChronikFields[] = {
    {"VNNR", 'N', 5, 0},     {"AR_NR", 'C', 4, 0},    {"DATUM", 'D', 8, 0},
    {"ZEIT", 'N', 5, 2},     {"ZEITBIS", 'N', 5, 2},  {"ACTION", 'C', 55, 0},
    {"ACTION2", 'C', 55, 0}, {"ACTION3", 'C', 55, 0}, {"WOCHENTAG", 'C', 2, 0},
    {"TEXT", 'M', 10, 0},
};
// AGENDA and AGMIT repeat the tag names of the AGENDA table with a different key: the time comes
// from ZEIT, and str gets no length. A search text built for the other table does not match here.
constexpr TagSpec kChronikTags[] = {
    {"VNNR", "str(VNNR,5)", false},
    {"AGENDA", "DToS(DATUM)+str(ZEIT)", false},
    {"AGMIT", "AR_NR+DToS(DATUM)+str(ZEIT)", false},
};

// 45: MERKMAL
constexpr std::string_view kMerkmalRequests[] = {"MERKMAL"};
// ME_KZ is a single character, which limits the number of distinct marks the table can tell apart.
constexpr FieldSpec kMerkmalFields[] = {
    {"ME_KZ", 'C', 1, 0},
    {"ME_TEXT", 'C', 30, 0},
};
// ME_KZ is indexed as stored, so "a" and "A" are different keys.
constexpr TagSpec kMerkmalTags[] = {
    {"MMKZ", "ME_KZ", false},
};

// 60: UMFRAGE
constexpr std::string_view kUmfrageRequests[] = {"UMFRAGE"};
// No tag array belongs to this table; its entry passes an empty list together with
// AfterRebuild::None. Finding the rows of one VNNR therefore needs a pass over the table.
constexpr FieldSpec kUmfrageFields[] = {
    {"VNNR", 'N', 5, 0},
    {"FRAGE", 'C', 60, 0},
    {"ANTWORT", 'C', 1, 0},
    {"DATUM", 'D', 8, 0},
};

// 99: MAILVERS
constexpr std::string_view kMailversRequests[] = {"MAILVERS"};
// ZEIT is text of eight characters here, not a number as in AGENDA and CHRONIK, so it can be
// joined to a date key without str.
constexpr FieldSpec kMailversFields[] = {
    {"DAT", 'D', 8, 0},       {"ZEIT", 'C', 8, 0},      {"SORTNR", 'C', 15, 0},
    {"SORT", 'C', 15, 0},     {"BETREFF", 'C', 120, 0}, {"TEXT", 'M', 10, 0},
    {"ATTACHED", 'M', 10, 0}, {"EMPF", 'C', 80, 0},     {"BLCC", 'C', 80, 0},
};
// In mdatzeit the text time sorts correctly only if hours are zero-padded, because "9" is greater
// than "1" and would put 9 o'clock after 10. The direction flag is true for this tag and covers
// date and time together.
constexpr TagSpec kMailversTags[] = {
    {"mdatzeit", "dtos(DAT)+zeit", true},
    {"msonr", "upper(sortnr)", false},
};

// 104: SEHTEST
constexpr std::string_view kSehtestRequests[] = {"SEHTEST"};
// Yes and no answers have separate one-character fields, such as SEHHILFEJ and SEHHILFEN or
// BESTANDEN and NBESTANDEN. Nothing in the structure stops both of a pair from being set, so the
// writer has to keep them consistent.
constexpr FieldSpec kSehtestFields[] = {
    {"FSTNR", 'N', 6, 0},      {"NAME", 'C', 30, 0},      {"VORNAME", 'C', 30, 0},
    {"GEBTAG", 'D', 8, 0},     {"SEHGERAET", 'C', 30, 0}, {"AUSWEIS", 'C', 15, 0},
    {"FKLASSE", 'C', 6, 0},    {"SEHHILFEJ", 'C', 1, 0},  {"SEHHILFEN", 'C', 1, 0},
    {"BRILLE", 'C', 1, 0},     {"CL", 'C', 1, 0},         {"R10", 'C', 1, 0},
    {"L10", 'C', 1, 0},        {"R07", 'C', 1, 0},        {"L07", 'C', 1, 0},
    {"WR07", 'C', 1, 0},       {"WL07", 'C', 1, 0},       {"BESTANDEN", 'C', 1, 0},
    {"NBESTANDEN", 'C', 1, 0}, {"ZWEIFELJ", 'C', 1, 0},   {"ZWEIFELN", 'C', 1, 0},
    {"TEXT1", 'C', 60, 0},     {"TEXT2", 'C', 60, 0},     {"DATUM", 'D', 8, 0},
    {"GEBUEHR", 'N', 7, 2},    {"ORTHO", 'C', 1, 0},
};
// STNR has a plain numeric key, so 9 comes before 10 without str. STNAM lacks upper, so letter
// case counts in searches by name.
constexpr TagSpec kSehtestTags[] = {
    {"STNR", "FSTNR", false},
    {"STNAM", "NAME", false},
};

// 105: ADRESSEN
constexpr std::string_view kAdressenRequests[] = {"ADRESSEN"};
// VNNR is 20 digits wide here against five in the customer table, so a value from this table need
// not fit there. GEBTAG is a number here, but text in the customer table and a date in SEHTEST.
constexpr FieldSpec kAdressenFields[] = {
    {"KNR", 'C', 15, 0},      {"ADR1", 'C', 60, 0},    {"ADR2", 'C', 60, 0},
    {"ADR3", 'C', 60, 0},     {"ADR4", 'C', 60, 0},    {"ADR5", 'C', 60, 0},
    {"ADR6", 'C', 60, 0},     {"ADR7", 'C', 60, 0},    {"ADR8", 'C', 60, 0},
    {"ADR9", 'C', 60, 0},     {"ANREDE", 'C', 60, 0},  {"TELEFON", 'C', 20, 0},
    {"TELEFAX", 'C', 20, 0},  {"SORTNR", 'C', 15, 0},  {"NAME_VNA", 'C', 40, 0},
    {"NAME", 'C', 40, 0},     {"VORNAME", 'C', 40, 0}, {"PLZ", 'C', 7, 0},
    {"SORTNAME", 'C', 40, 0}, {"VNNR", 'N', 20, 0},    {"GEBDAT", 'D', 8, 0},
    {"GEBTAG", 'N', 4, 0},    {"GEBJAHR", 'N', 4, 0},  {"BRJAHR", 'N', 4, 0},
    {"STRASSE", 'C', 40, 0},  {"HNR", 'C', 8, 0},      {"EMAIL", 'C', 40, 0},
    {"BRLASTDAT", 'D', 8, 0}, {"LFDNR", 'N', 8, 0},    {"UMSATZ", 'N', 9, 2},
};
// ADPLZ joins 7, 40, 40 and 8 characters into a key of 95. The house number stands last, so one
// street is ordered by name first, and as text "10" comes before "9". An empty BRLASTDAT becomes
// eight blanks and sorts before real dates in ADLKD.
constexpr TagSpec kAdressenTags[] = {
    {"ADNR", "upper(SORTNR)", false},
    {"ADNAM", "upper(SORTNAME)", false},
    {"ADPLZ", "upper(PLZ)+upper(strasse)+upper(sortname)+upper(hnr)", false},
    {"ADVNR", "VNNR", false},
    {"ADGEB", "dtos(GEBDAT)", false},
    {"ADTAG", "GEBTAG", false},
    {"ADALT", "str(brjahr)", false},
    {"ADLKD", "dtos(BRLASTDAT)", false},
    {"ADUMS", "UMSATZ", true},
};

// 107: AUFKUEB
constexpr std::string_view kAufkuebRequests[] = {"AUFKUEB"};
// LFDNR is the only indexed field, so rows are reached by running number, not by VNNR.
constexpr FieldSpec kAufkuebFields[] = {
    {"LFDNR", 'N', 8, 0},
    {"VNNR", 'N', 5, 0},
    {"NAME_VNA", 'C', 40, 0},
};
// The direction flag is true, unlike the LFDNR tags of the two picture tables, so code that takes
// the first record gets the opposite end of the numbering.
constexpr TagSpec kAufkuebTags[] = {
    {"LFDNR", "LFDNR", true},
};

// 108: BILDNAM
constexpr std::string_view kBildnamRequests[] = {"BILDNAM"};
// LFDNR is five digits wide here and in BILDDAT; widening only one of them would allow numbers
// that the other cannot hold.
constexpr FieldSpec kBildnamFields[] = {
    {"LFDNR", 'N', 5, 0},
    {"NAME", 'C', 40, 0},
};
// The numeric field is the key itself, so a search passes a number, not padded text.
constexpr TagSpec kBildnamTags[] = {
    {"LFDNR", "LFDNR", false},
};

// 109: BILDDAT
constexpr std::string_view kBilddatRequests[] = {"BILDDAT"};
// DATEI has room for 60 characters; a longer name or path does not fit.
constexpr FieldSpec kBilddatFields[] = {
    {"LFDNR", 'N', 5, 0},
    {"DATEI", 'C', 60, 0},
};
// Tag name and key equal those of BILDNAM, so the same numeric search value works in both tables.
constexpr TagSpec kBilddatTags[] = {
    {"LFDNR", "LFDNR", false},
};

// 110: KUDOKU
constexpr std::string_view kKudokuRequests[] = {"KUDOKU"};
// KDNR is five digits wide and RNR ten, matching the lengths in the str calls of the tags.
constexpr FieldSpec kKudokuFields[] = {
    {"KDNR", 'N', 5, 0},  {"SORTNR", 'C', 15, 0}, {"SORT", 'C', 40, 0},  {"BRIEF", 'C', 40, 0},
    {"TEXT", 'C', 60, 0}, {"DATUM", 'D', 8, 0},   {"PFAD", 'C', 120, 0}, {"KZ", 'C', 3, 0},
    {"ZUST", 'C', 3, 0},  {"BEM", 'M', 10, 0},    {"TERMIN", 'D', 8, 0}, {"RNR", 'N', 10, 0},
};
// The direction of KUBR applies to its whole key, so number and date are both reversed; KUKNR
// offers the same number with the flag false. KURNR joins three characters of KZ to ten of RNR, so
// different KZ values may reuse a number without sharing a key. KZ is not upper-cased.
constexpr TagSpec kKudokuTags[] = {
    {"KUBR", "str(KDNR,5)+dtos(DATUM)", true},
    {"KUKNR", "str(KDNR,5)", false},
    {"KUDAT", "dtos(DATUM)", true},
    {"KUTXT", "upper(TEXT)", false},
    {"KUBRI", "upper(BRIEF)", false},
    {"KUSORT", "upper(SORT)", false},
    {"KURNR", "KZ+str(RNR,10)", false},
    {"KUTERM", "dtos(TERMIN)", true},
};

// 111: LIDOKU
constexpr std::string_view kLidokuRequests[] = {"LIDOKU"};
// Close to KUDOKU but not interchangeable: KDNR has ten digits instead of five, and ZUST and RNR
// are absent.
constexpr FieldSpec kLidokuFields[] = {
    {"KDNR", 'N', 10, 0}, {"SORTNR", 'C', 15, 0}, {"SORT", 'C', 40, 0},  {"BRIEF", 'C', 40, 0},
    {"TEXT", 'C', 60, 0}, {"DATUM", 'D', 8, 0},   {"PFAD", 'C', 120, 0}, {"KZ", 'C', 3, 0},
    {"BEM", 'M', 10, 0},  {"TERMIN", 'D', 8, 0},
};
// The tag names repeat those of KUDOKU, yet KUBR has its direction flag false and str takes no
// length. Key text built for KUDOKU with five-character numbers therefore does not fit. TERMIN has
// no tag here.
constexpr TagSpec kLidokuTags[] = {
    {"KUBR", "str(KDNR)+dtos(DATUM)", false}, {"KUKNR", "str(KDNR)", false},
    {"KUDAT", "dtos(DATUM)", true},           {"KUTXT", "upper(TEXT)", false},
    {"KUBRI", "upper(BRIEF)", false},         {"KUSORT", "upper(SORT)", false},
};

// The numbers have gaps, 10 being followed by 37, so the position in this array is not the table
// number. Request, field and tag arrays must come from the same table: they share their types
// across tables, so the compiler accepts a mix-up. MAILVERS, KUDOKU and LIDOKU ask for
// ReopenShared, and UMFRAGE, having no tags, for None.
constexpr Entry kEntries[] = {
    {7, kArztRequests, "arzt", kArztFields, kArztTags, AfterRebuild::Activate, false},
    {8, kAufkundRequests, "", kAufkundFields, kAufkundTags, AfterRebuild::Activate, false},
    {9, kBriefeRequests, "briefe", kBriefeFields, kBriefeTags, AfterRebuild::Activate, false},
    {10, kAufnamRequests, "aufnam", kAufnamFields, kAufnamTags, AfterRebuild::Activate, false},
    {37, kNachfragRequests, "nachfrag", kNachfragFields, kNachfragTags, AfterRebuild::Activate,
     false},
    {42, kOrtRequests, "ort", kOrtFields, kOrtTags, AfterRebuild::Activate, false},
    {43, kAgendaRequests, "agenda", kAgendaFields, kAgendaTags, AfterRebuild::Activate, false},
    {44, kChronikRequests, "CHRONIK", kChronikFields, kChronikTags, AfterRebuild::Activate, false},
    {45, kMerkmalRequests, "merkmal", kMerkmalFields, kMerkmalTags, AfterRebuild::Activate, false},
    {60, kUmfrageRequests, "umfrage", kUmfrageFields, {}, AfterRebuild::None, false},
    {99, kMailversRequests, "mailvers", kMailversFields, kMailversTags, AfterRebuild::ReopenShared,
     false},
    {104, kSehtestRequests, "sehtest", kSehtestFields, kSehtestTags, AfterRebuild::Activate, false},
    {105, kAdressenRequests, "adressen", kAdressenFields, kAdressenTags, AfterRebuild::Activate,
     false},
    {107, kAufkuebRequests, "aufkueb", kAufkuebFields, kAufkuebTags, AfterRebuild::Activate, false},
    {108, kBildnamRequests, "bildnam", kBildnamFields, kBildnamTags, AfterRebuild::Activate, false},
    {109, kBilddatRequests, "bilddat", kBilddatFields, kBilddatTags, AfterRebuild::Activate, false},
    {110, kKudokuRequests, "kudoku", kKudokuFields, kKudokuTags, AfterRebuild::ReopenShared, false},
    {111, kLidokuRequests, "lidoku", kLidokuFields, kLidokuTags, AfterRebuild::ReopenShared, false},
};

}  // namespace

// Returns a view, not a copy. The array is a compile-time constant with static lifetime, so the
// span stays valid for the whole run and may be requested even during static initialisation.
std::span<const Entry> CustomerEntries() {
  return kEntries;
}

}  // namespace catalog

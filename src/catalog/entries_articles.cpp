// Catalog entries of the article, supplier and stock tables: articles and their labels,
// merchandise, jewellery and watches, suppliers with phone list and address labels, price list
// positions, calculation factors, free labels, values per goods group and vouchers.
//
// Data only, in catalog order: per table its request names, fields (name, type letter,
// width, decimals) and index tags (name, key expression, direction), each in the order
// in which the table defines them. Names and key expressions are written exactly as the
// tables use them, letter case included.
#include "catalog/entry.h"

namespace catalog {
namespace {

// 1: ARTIKEL
constexpr std::string_view kArtikelRequests[] = {"ARTIKEL"};
// The width of an N field counts the decimal point and a minus sign: 7,2 ends at 9999.99 and at
// -999.99, and ART_GRAB with 5,2 ends at 99.99. INVWERT with 20,4 has room for 15 digits before
// the point. ARTETT2 repeats most of this list, so a field changed here may have to change there
// too.
constexpr FieldSpec kArtikelFields[] = {
    {"ART_NR", 'N', 8, 0},     {"ART_LNAM", 'C', 4, 0},   {"ART_LIN", 'C', 12, 0},
    {"ART_MOD", 'C', 15, 0},   {"ART_GR", 'C', 5, 0},     {"ART_BW", 'C', 5, 0},
    {"ART_IST", 'N', 3, 0},    {"ART_ETT", 'N', 3, 0},    {"ART_EK", 'N', 7, 2},
    {"ART_EKC", 'C', 10, 0},   {"ART_LPREIS", 'N', 7, 2}, {"ART_RAB", 'C', 1, 0},
    {"ART_FAKT", 'N', 3, 0},   {"ART_TABART", 'C', 1, 0}, {"ART_TABNUM", 'N', 1, 0},
    {"ART_VK", 'N', 7, 2},     {"ART_DAT", 'D', 8, 0},    {"ART_NAM", 'C', 4, 0},
    {"ART_ORD", 'C', 4, 0},    {"ART_COL", 'C', 7, 0},    {"ART_GRAB", 'N', 5, 2},
    {"ART_RABSON", 'N', 4, 1}, {"ART_SKONTO", 'N', 8, 2}, {"FILIALE", 'C', 2, 0},
    {"VERKAUFT", 'D', 8, 0},   {"ANFILIALE", 'D', 8, 0},  {"HAUSPREIS", 'N', 7, 2},
    {"BESTVORM", 'C', 1, 0},   {"ANHERST", 'C', 1, 0},    {"INVWERT", 'N', 20, 4},
    {"CHECKDAT", 'D', 8, 0},   {"ART_GLAS", 'C', 5, 0},   {"AKTION", 'C', 25, 0},
    {"REDUZIERT", 'C', 1, 0},  {"SCANCODE", 'C', 20, 0},  {"BESTDAT", 'D', 8, 0},
    {"EIGEN", 'C', 1, 0},      {"PROVISION", 'C', 1, 0},  {"BESTAM1", 'D', 8, 0},
    {"BESTAM2", 'D', 8, 0},    {"BESTAM3", 'D', 8, 0},    {"BESTAM4", 'D', 8, 0},
    {"BESTAM5", 'D', 8, 0},    {"BESTWERT1", 'N', 7, 2},  {"BESTWERT2", 'N', 7, 2},
    {"BESTWERT3", 'N', 7, 2},  {"BESTWERT4", 'N', 7, 2},  {"BESTWERT5", 'N', 7, 2},
    {"ZUTEILUNG", 'C', 1, 0},  {"PROAKTIV", 'L', 1, 0},   {"EXTERN", 'L', 1, 0},
    {"BESTELLT", 'L', 1, 0},   {"ART_NR2", 'N', 8, 0},    {"SOBRILLE", 'C', 1, 0},
    {"KOMMJN", 'C', 1, 0},     {"VK_RATE", 'N', 7, 2},    {"INVJN", 'C', 1, 0},
    {"ABO_RATE", 'N', 7, 2},   {"ABO_MON", 'C', 2, 0},    {"INVWERTJN", 'C', 1, 0},
    {"SELKZ", 'C', 1, 0},      {"ART_AKTION", 'N', 7, 2}, {"RETOURAM", 'D', 8, 0},
    {"UDI_NR", 'C', 20, 0},
};
// str() pads a number with blanks on the left, so that text order is number order: 42 gives six
// blanks and "42" and sorts before 100. Its 8 is the width of ART_NR. dtos() gives year, month,
// day, so 31 January 2024 becomes "20240131" and dates sort in time order. Joined keys sort by
// their first part, then the next: artlimo is 4 + 12 + 15 = 31 characters wide. The tag artnr2 is
// built on ART_NR, not on the field ART_NR2.
constexpr TagSpec kArtikelTags[] = {
    {"artnr", "str(art_nr,8)", false},
    {"artfa", "upper(art_lnam)+upper(art_mod)", false},
    {"artmod", "upper(art_mod)", false},
    {"artlin", "upper(art_lin)", false},
    {"artnrm", "str(art_nr,8)+upper(art_mod)", false},
    {"artdat", "dtos(art_dat)", false},
    {"artnrf", "str(art_nr,8)+upper(filiale)", false},
    {"artsc", "upper(scancode)", false},
    {"artnr2", "str(art_nr,8)+upper(art_lnam)+upper(art_mod)", false},
    {"artlimo", "upper(art_lnam)+upper(art_lin)+upper(art_mod)", false},
};

// 2: ARTETT
constexpr std::string_view kArtettRequests[] = {"ARTETT"};
// The single field has the type and width of ART_NR in ARTIKEL, so any number from there fits, up
// to 99999999. A record is 9 bytes: the deletion mark and 8 digits.
constexpr FieldSpec kArtettFields[] = {
    {"ART_NR", 'N', 8, 0},
};

// 3: ARTETT2
constexpr std::string_view kArtett2Requests[] = {"ARTETT2"};
// These are the fields of ARTIKEL in the same order and widths, except that INVWERTJN, SELKZ,
// RETOURAM and UDI_NR are absent: 60 fields against 64. From ABO_MON the list goes straight on to
// ART_AKTION, so a field's position from there on differs between the two tables.
constexpr FieldSpec kArtett2Fields[] = {
    {"ART_NR", 'N', 8, 0},     {"ART_LNAM", 'C', 4, 0},   {"ART_LIN", 'C', 12, 0},
    {"ART_MOD", 'C', 15, 0},   {"ART_GR", 'C', 5, 0},     {"ART_BW", 'C', 5, 0},
    {"ART_IST", 'N', 3, 0},    {"ART_ETT", 'N', 3, 0},    {"ART_EK", 'N', 7, 2},
    {"ART_EKC", 'C', 10, 0},   {"ART_LPREIS", 'N', 7, 2}, {"ART_RAB", 'C', 1, 0},
    {"ART_FAKT", 'N', 3, 0},   {"ART_TABART", 'C', 1, 0}, {"ART_TABNUM", 'N', 1, 0},
    {"ART_VK", 'N', 7, 2},     {"ART_DAT", 'D', 8, 0},    {"ART_NAM", 'C', 4, 0},
    {"ART_ORD", 'C', 4, 0},    {"ART_COL", 'C', 7, 0},    {"ART_GRAB", 'N', 5, 2},
    {"ART_RABSON", 'N', 4, 1}, {"ART_SKONTO", 'N', 8, 2}, {"FILIALE", 'C', 2, 0},
    {"VERKAUFT", 'D', 8, 0},   {"ANFILIALE", 'D', 8, 0},  {"HAUSPREIS", 'N', 7, 2},
    {"BESTVORM", 'C', 1, 0},   {"ANHERST", 'C', 1, 0},    {"INVWERT", 'N', 20, 4},
    {"CHECKDAT", 'D', 8, 0},   {"ART_GLAS", 'C', 5, 0},   {"AKTION", 'C', 25, 0},
    {"REDUZIERT", 'C', 1, 0},  {"SCANCODE", 'C', 20, 0},  {"BESTDAT", 'D', 8, 0},
    {"EIGEN", 'C', 1, 0},      {"PROVISION", 'C', 1, 0},  {"BESTAM1", 'D', 8, 0},
    {"BESTAM2", 'D', 8, 0},    {"BESTAM3", 'D', 8, 0},    {"BESTAM4", 'D', 8, 0},
    {"BESTAM5", 'D', 8, 0},    {"BESTWERT1", 'N', 7, 2},  {"BESTWERT2", 'N', 7, 2},
    {"BESTWERT3", 'N', 7, 2},  {"BESTWERT4", 'N', 7, 2},  {"BESTWERT5", 'N', 7, 2},
    {"ZUTEILUNG", 'C', 1, 0},  {"PROAKTIV", 'L', 1, 0},   {"EXTERN", 'L', 1, 0},
    {"BESTELLT", 'L', 1, 0},   {"ART_NR2", 'N', 8, 0},    {"SOBRILLE", 'C', 1, 0},
    {"KOMMJN", 'C', 1, 0},     {"VK_RATE", 'N', 7, 2},    {"INVJN", 'C', 1, 0},
    {"ABO_RATE", 'N', 7, 2},   {"ABO_MON", 'C', 2, 0},    {"ART_AKTION", 'N', 7, 2},
};

// 4: ADRETT
constexpr std::string_view kAdrettRequests[] = {"ADRETT"};
// Both fields have the type and width that they have in LIEFER, so a supplier's number and short
// name fit here uncut. LI_NR ends at 9999.
constexpr FieldSpec kAdrettFields[] = {
    {"LI_NR", 'N', 4, 0},
    {"LI_LNAM", 'C', 4, 0},
};

// 5: ADRETT2
constexpr std::string_view kAdrett2Requests[] = {"ADRETT2"};
// LI_FA, LI_NAM, LI_STR, PLZ and LI_ORT are as wide as in LIEFER; LI_ETT and LI_ABS have no
// counterpart there. LI_ETT has two digits and ends at 99.
constexpr FieldSpec kAdrett2Fields[] = {
    {"LI_FA", 'C', 30, 0},  {"LI_NAM", 'C', 30, 0}, {"LI_STR", 'C', 30, 0}, {"PLZ", 'C', 5, 0},
    {"LI_ORT", 'C', 30, 0}, {"LI_ETT", 'N', 2, 0},  {"LI_ABS", 'C', 80, 0},
};

// 25: HANDELWA
constexpr std::string_view kHandelwaRequests[] = {"HANDELWA"};
// Prices are 9,2 here and end at 999999.99, and RABATT with 6,2 can hold 100.00. HWETT has the
// same first 27 field names in the same order but narrower columns, so the two lists cannot share
// one array.
constexpr FieldSpec kHandelwaFields[] = {
    {"ART_VK", 'N', 9, 2},     {"ART_LNAM", 'C', 4, 0},   {"WARENGRUP", 'C', 4, 0},
    {"NUMMER", 'N', 5, 0},     {"BEZEICH", 'C', 50, 0},   {"EINHEIT", 'N', 3, 0},
    {"LIST_PREIS", 'N', 9, 2}, {"BESTAND", 'N', 5, 0},    {"LIEFERANT", 'C', 4, 0},
    {"ETIKETT", 'N', 4, 0},    {"EK_DATUM", 'D', 8, 0},   {"ZUGANG", 'N', 5, 0},
    {"SOLL", 'N', 5, 0},       {"RABATT", 'N', 6, 2},     {"RAB_WEITER", 'C', 1, 0},
    {"FAKTOR", 'N', 6, 2},     {"EK_PREIS", 'N', 9, 2},   {"VK_PREIS", 'N', 9, 2},
    {"INVWERT", 'N', 9, 2},    {"INVGESAMT", 'N', 9, 2},  {"MW2", 'L', 1, 0},
    {"H_ARTNR", 'C', 20, 0},   {"SCANCODE", 'C', 20, 0},  {"BESTDAT", 'D', 8, 0},
    {"CHECKDAT", 'D', 8, 0},   {"INVENTURJN", 'C', 1, 0}, {"MINUS", 'C', 1, 0},
    {"SELKZ", 'C', 1, 0},      {"KOMMJN", 'C', 1, 0},
};
// The group key HANDGNR relies on fixed widths: WARENGRUP is filled with blanks to 4 characters
// and NUMMER to 5, so group "AB" with number 7 gives "AB", six blanks and "7". Within a group the
// records therefore follow their numbers. The 5 in str() must go along with the width of NUMMER.
constexpr TagSpec kHandelwaTags[] = {
    {"HANDNUM", "str(NUMMER,5)", false},
    {"HANDBEZ", "upper(BEZEICH)", false},
    {"HGRULIEF", "upper(WARENGRUP)", false},
    {"HANDLIEF", "upper(LIEFERANT)", false},
    {"HANDGNR", "upper(WARENGRUP)+str(NUMMER,5)", false},
    {"HARTNR", "upper(H_ARTNR)", false},
    {"HAWASC", "upper(SCANCODE)", false},
};

// 26: SCHMUCKDAT, UHRENDAT, SCHMUCKETT
constexpr std::string_view kSchmuckdatRequests[] = {"SCHMUCKDAT", "UHRENDAT", "SCHMUCKETT"};
// One list serves three request names, so a change here changes the layout of all three tables. It
// resembles HANDELWA but is ordered differently and has wider texts: BEZEICH takes 150 characters
// against 50, H_ARTNR 30 against 20.
constexpr FieldSpec kSchmuckdatFields[] = {
    {"NUMMER", 'N', 5, 0},    {"SCANCODE", 'C', 20, 0},  {"LIEFERANT", 'C', 4, 0},
    {"H_ARTNR", 'C', 30, 0},  {"BEZEICH", 'C', 150, 0},  {"BEZEICH2", 'C', 20, 0},
    {"WARENGRUP", 'C', 4, 0}, {"WARENGRU2", 'C', 4, 0},  {"MATERIAL", 'C', 20, 0},
    {"STEINE", 'C', 20, 0},   {"ART_VK", 'N', 9, 2},     {"ART_LNAM", 'C', 4, 0},
    {"EINHEIT", 'N', 3, 0},   {"LIST_PREIS", 'N', 9, 2}, {"BESTAND", 'N', 5, 0},
    {"ETIKETT", 'N', 4, 0},   {"EK_DATUM", 'D', 8, 0},   {"ZUGANG", 'N', 5, 0},
    {"SOLL", 'N', 5, 0},      {"RABATT", 'N', 6, 2},     {"RAB_WEITER", 'C', 1, 0},
    {"FAKTOR", 'N', 6, 2},    {"EK_PREIS", 'N', 9, 2},   {"VK_PREIS", 'N', 9, 2},
    {"INVWERT", 'N', 9, 2},   {"INVGESAMT", 'N', 9, 2},  {"MW2", 'L', 1, 0},
    {"BESTDAT", 'D', 8, 0},   {"CHECKDAT", 'D', 8, 0},   {"INVENTURJN", 'C', 1, 0},
    {"MINUS", 'C', 1, 0},     {"SELKZ", 'C', 1, 0},      {"KOMMJN", 'C', 1, 0},
    {"VK_DATUM", 'D', 8, 0},
};
// SCANCODE and BEZEICH are names of tags as well as of fields. The key of BEZEICH is as wide as
// its field, 150 characters. HLIFNR sorts by supplier and then by number, 4 + 5 = 9 characters;
// here NUMMER has no tag of its own, unlike in HANDELWA.
constexpr TagSpec kSchmuckdatTags[] = {
    {"SCANCODE", "upper(SCANCODE)", false},
    {"HARTNR", "upper(H_ARTNR)", false},
    {"BEZEICH", "upper(BEZEICH)", false},
    {"WARGRU", "upper(WARENGRUP)", false},
    {"HLIFNR", "upper(LIEFERANT)+str(NUMMER,5)", false},
};

// 27: HWETT
constexpr std::string_view kHwettRequests[] = {"HWETT"};
// Several columns are narrower than in HANDELWA: 12345.67 fits a price of 9,2 there but not one of
// 7,2 here, RABATT with 5,2 ends at 99.99, and H_ARTNR takes 10 characters instead of 20. SELKZ
// and KOMMJN are absent, and VK_RATE comes last instead.
constexpr FieldSpec kHwettFields[] = {
    {"ART_VK", 'N', 7, 2},     {"ART_LNAM", 'C', 4, 0},   {"WARENGRUP", 'C', 4, 0},
    {"NUMMER", 'N', 5, 0},     {"BEZEICH", 'C', 50, 0},   {"EINHEIT", 'N', 3, 0},
    {"LIST_PREIS", 'N', 7, 2}, {"BESTAND", 'N', 5, 0},    {"LIEFERANT", 'C', 4, 0},
    {"ETIKETT", 'N', 4, 0},    {"EK_DATUM", 'D', 8, 0},   {"ZUGANG", 'N', 5, 0},
    {"SOLL", 'N', 5, 0},       {"RABATT", 'N', 5, 2},     {"RAB_WEITER", 'C', 1, 0},
    {"FAKTOR", 'N', 6, 2},     {"EK_PREIS", 'N', 7, 2},   {"VK_PREIS", 'N', 7, 2},
    {"INVWERT", 'N', 7, 2},    {"INVGESAMT", 'N', 8, 2},  {"MW2", 'L', 1, 0},
    {"H_ARTNR", 'C', 10, 0},   {"SCANCODE", 'C', 20, 0},  {"BESTDAT", 'D', 8, 0},
    {"CHECKDAT", 'D', 8, 0},   {"INVENTURJN", 'C', 1, 0}, {"MINUS", 'C', 1, 0},
    {"VK_RATE", 'N', 7, 2},
};

// 33: LIEFER, LIEFER2
constexpr std::string_view kLieferRequests[] = {"LIEFER", "LIEFER2"};
// The numbered columns LI_M, MV, MT, MM and GRAB each run from 1 to 15 and have to grow together
// if a sixteenth is wanted. EXTPFAD has 16 columns, one without a number and then 1 to 15. LI_PLZ
// is numeric and PLZ is text: "01234" keeps its leading zero only in PLZ, while LI_PLZ holds 1234.
constexpr FieldSpec kLieferFields[] = {
    {"LI_NR", 'N', 4, 0},      {"LI_RAB", 'N', 5, 2},     {"LI_LNAM", 'C', 4, 0},
    {"LI_FA", 'C', 30, 0},     {"LI_NAM", 'C', 30, 0},    {"LI_STR", 'C', 30, 0},
    {"LKZ", 'C', 3, 0},        {"LI_PLZ", 'N', 5, 0},     {"PLZ", 'C', 5, 0},
    {"LI_ORT", 'C', 30, 0},    {"LI_TEL", 'C', 20, 0},    {"LI_KUNR", 'C', 10, 0},
    {"LI_BLZ", 'C', 8, 0},     {"LI_KONTO", 'C', 10, 0},  {"LI_BANK", 'C', 40, 0},
    {"LI_LUEB", 'C', 8, 0},    {"LI_FAX", 'C', 20, 0},    {"LI_SKTO", 'N', 5, 1},
    {"LI_BEM", 'C', 80, 0},    {"LI_BEM2", 'C', 80, 0},   {"LI_RUBRIK", 'C', 25, 0},
    {"MORVA", 'C', 1, 0},      {"LI_EMAIL", 'C', 80, 0},  {"LI_HPAGE", 'C', 80, 0},
    {"LI_VER", 'C', 80, 0},    {"LI_VER2", 'C', 80, 0},   {"LI_VER3", 'C', 80, 0},
    {"LI_M1", 'C', 12, 0},     {"LI_M2", 'C', 12, 0},     {"LI_M3", 'C', 12, 0},
    {"LI_M4", 'C', 12, 0},     {"LI_M5", 'C', 12, 0},     {"LI_M6", 'C', 12, 0},
    {"LI_M7", 'C', 12, 0},     {"LI_M8", 'C', 12, 0},     {"LI_M9", 'C', 12, 0},
    {"LI_M10", 'C', 12, 0},    {"LI_M11", 'C', 12, 0},    {"LI_M12", 'C', 12, 0},
    {"LI_M13", 'C', 12, 0},    {"LI_M14", 'C', 12, 0},    {"LI_M15", 'C', 12, 0},
    {"EXTPFAD", 'C', 90, 0},   {"EXTPFAD1", 'C', 90, 0},  {"EXTPFAD2", 'C', 90, 0},
    {"EXTPFAD3", 'C', 90, 0},  {"EXTPFAD4", 'C', 90, 0},  {"EXTPFAD5", 'C', 90, 0},
    {"EXTPFAD6", 'C', 90, 0},  {"EXTPFAD7", 'C', 90, 0},  {"EXTPFAD8", 'C', 90, 0},
    {"EXTPFAD9", 'C', 90, 0},  {"EXTPFAD10", 'C', 90, 0}, {"EXTPFAD11", 'C', 90, 0},
    {"EXTPFAD12", 'C', 90, 0}, {"EXTPFAD13", 'C', 90, 0}, {"EXTPFAD14", 'C', 90, 0},
    {"EXTPFAD15", 'C', 90, 0}, {"ZUGRIFF", 'C', 30, 0},   {"PASWORT", 'C', 20, 0},
    {"MV1", 'C', 40, 0},       {"MV2", 'C', 40, 0},       {"MV3", 'C', 40, 0},
    {"MV4", 'C', 40, 0},       {"MV5", 'C', 40, 0},       {"MV6", 'C', 40, 0},
    {"MV7", 'C', 40, 0},       {"MV8", 'C', 40, 0},       {"MV9", 'C', 40, 0},
    {"MV10", 'C', 40, 0},      {"MV11", 'C', 40, 0},      {"MV12", 'C', 40, 0},
    {"MV13", 'C', 40, 0},      {"MV14", 'C', 40, 0},      {"MV15", 'C', 40, 0},
    {"MT1", 'C', 30, 0},       {"MT2", 'C', 30, 0},       {"MT3", 'C', 30, 0},
    {"MT4", 'C', 30, 0},       {"MT5", 'C', 30, 0},       {"MT6", 'C', 30, 0},
    {"MT7", 'C', 30, 0},       {"MT8", 'C', 30, 0},       {"MT9", 'C', 30, 0},
    {"MT10", 'C', 30, 0},      {"MT11", 'C', 30, 0},      {"MT12", 'C', 30, 0},
    {"MT13", 'C', 30, 0},      {"MT14", 'C', 30, 0},      {"MT15", 'C', 30, 0},
    {"MM1", 'C', 20, 0},       {"MM2", 'C', 20, 0},       {"MM3", 'C', 20, 0},
    {"MM4", 'C', 20, 0},       {"MM5", 'C', 20, 0},       {"MM6", 'C', 20, 0},
    {"MM7", 'C', 20, 0},       {"MM8", 'C', 20, 0},       {"MM9", 'C', 20, 0},
    {"MM10", 'C', 20, 0},      {"MM11", 'C', 20, 0},      {"MM12", 'C', 20, 0},
    {"MM13", 'C', 20, 0},      {"MM14", 'C', 20, 0},      {"MM15", 'C', 20, 0},
    {"GRAB1", 'N', 5, 2},      {"GRAB2", 'N', 5, 2},      {"GRAB3", 'N', 5, 2},
    {"GRAB4", 'N', 5, 2},      {"GRAB5", 'N', 5, 2},      {"GRAB6", 'N', 5, 2},
    {"GRAB7", 'N', 5, 2},      {"GRAB8", 'N', 5, 2},      {"GRAB9", 'N', 5, 2},
    {"GRAB10", 'N', 5, 2},     {"GRAB11", 'N', 5, 2},     {"GRAB12", 'N', 5, 2},
    {"GRAB13", 'N', 5, 2},     {"GRAB14", 'N', 5, 2},     {"GRAB15", 'N', 5, 2},
    {"BIC", 'C', 11, 0},       {"IBAN", 'C', 27, 0},      {"KERECH", 'C', 1, 0},
    {"XRECHKZ", 'C', 1, 0},
};
// LIFA joins two fields of 30 characters. LI_FA is filled up with blanks, so LI_NAM begins at
// character 31 of the key and orders the records whose LI_FA is the same. LI_NR has no tag.
constexpr TagSpec kLieferTags[] = {
    {"LILNAM", "upper(LI_LNAM)", false},
    {"LIFA", "upper(LI_FA)+upper(LI_NAM)", false},
    {"LIRUB", "upper(LI_RUBRIK)", false},
};

// 34: PREISE
constexpr std::string_view kPreiseRequests[] = {"PREISE"};
// The ten price columns are 6,2 and end at 999.99. BAB is a text of 4 characters and BAB_PREIS a
// price; they are separate fields although the names begin alike.
constexpr FieldSpec kPreiseFields[] = {
    {"POS_NEU", 'C', 13, 0},  {"POS_VD", 'C', 13, 0}, {"POS_NR", 'N', 4, 0},
    {"GR_NAM1", 'C', 120, 0}, {"R_PREIS", 'N', 6, 2}, {"V_PREIS", 'N', 6, 2},
    {"B_PREIS", 'N', 6, 2},   {"P_PREIS", 'N', 6, 2}, {"S_PREIS", 'N', 6, 2},
    {"O_PREIS", 'N', 6, 2},   {"M_PREIS", 'N', 6, 2}, {"BAB_PREIS", 'N', 6, 2},
    {"I_PREIS", 'N', 6, 2},   {"K_PREIS", 'N', 6, 2}, {"BAB", 'C', 4, 0},
    {"SPERRE", 'C', 1, 0},
};
// POS_NR is numeric and goes through str() with its own width of 4, so 90 sorts before 100.
// POS_NEU and POS_VD are text and sort character by character, where "100" comes before "90".
constexpr TagSpec kPreiseTags[] = {
    {"PRNR", "str(POS_NR,4)", false},  {"PRNEU", "upper(POS_NEU)", false},
    {"VDNEU", "upper(POS_VD)", false}, {"PRNAM", "upper(GR_NAM1)", false},
    {"PRBAB", "upper(BAB)", false},
};

// 35: TELEFON
constexpr std::string_view kTelefonRequests[] = {"TELEFON"};
// TEXT is the one memo field in these lists. Its 10 characters in the record hold just a block
// number; the text itself is kept in a separate memo file that belongs to the table. LI_TEL and
// LI_FAX have 15 characters here but 20 in LIEFER, while LI_KUNR has 15 here and 10 there.
constexpr FieldSpec kTelefonFields[] = {
    {"LI_FA", 'C', 30, 0},   {"LI_TEL", 'C', 15, 0},   {"LI_FAX", 'C', 15, 0},
    {"LI_KUNR", 'C', 15, 0}, {"LI_MOBIL", 'C', 15, 0}, {"LI_EMAIL", 'C', 80, 0},
    {"MORVA", 'C', 1, 0},    {"TEXT", 'M', 10, 0},
};
// The key is LI_FA alone, so records with the same LI_FA have equal keys and nothing in the key
// orders them among themselves.
constexpr TagSpec kTelefonTags[] = {
    {"TELNAM", "upper(LI_FA)", false},
};

// 40: KALKULAT
constexpr std::string_view kKalkulatRequests[] = {"KALKULAT"};
// Five pairs of columns, each a _MAL with three decimals, up to 999.999, and an _UND with two, up
// to 999.99. Names such as KU_STA_MAL use all ten characters that a DBF field descriptor has for a
// name, so a longer one would not fit.
constexpr FieldSpec kKalkulatFields[] = {
    {"LFD_NR", 'N', 3, 0},     {"KU_STA_MAL", 'N', 7, 3}, {"KU_STA_UND", 'N', 6, 2},
    {"KU_MO1_MAL", 'N', 7, 3}, {"KU_MO1_UND", 'N', 6, 2}, {"KU_MO2_MAL", 'N', 7, 3},
    {"KU_MO2_UND", 'N', 6, 2}, {"KU_MO3_MAL", 'N', 7, 3}, {"KU_MO3_UND", 'N', 6, 2},
    {"KU_DES_MAL", 'N', 7, 3}, {"KU_DES_UND", 'N', 6, 2},
};
// Unlike the other tags in these lists, this key is the bare numeric field without str(), so its
// keys are numbers and not text. Wrapping it in str() would change the key type of the index.
constexpr TagSpec kKalkulatTags[] = {
    {"LFDNR", "LFD_NR", false},
};

// 84: ETIKETT
constexpr std::string_view kEtikettRequests[] = {"ETIKETT"};
// Eight text lines of 80 characters make a record of 641 bytes with the deletion mark. There is no
// number field and no tag, so the order of the records is their order in the file.
constexpr FieldSpec kEtikettFields[] = {
    {"ZEILE1", 'C', 80, 0}, {"ZEILE2", 'C', 80, 0}, {"ZEILE3", 'C', 80, 0}, {"ZEILE4", 'C', 80, 0},
    {"ZEILE5", 'C', 80, 0}, {"ZEILE6", 'C', 80, 0}, {"ZEILE7", 'C', 80, 0}, {"ZEILE8", 'C', 80, 0},
};

// 86: ARTWGTEMP
constexpr std::string_view kArtwgtempRequests[] = {"ARTWGTEMP"};
// The amounts are 12,2 and end at 999999999.99, far above the single prices of the other tables.
// WAGRU takes 20 characters, where WARENGRUP in HANDELWA takes 4.
constexpr FieldSpec kArtwgtempFields[] = {
    {"WAGRU", 'C', 20, 0},   {"WERT", 'N', 12, 2},    {"WERT50", 'N', 12, 2},
    {"WERT100", 'N', 12, 2}, {"WERT150", 'N', 12, 2}, {"WERT200", 'N', 12, 2},
    {"WERT300", 'N', 12, 2}, {"WERT400", 'N', 12, 2}, {"WERTXXX", 'N', 12, 2},
};
// The expression writes the field in small letters although the list above has WAGRU; field names
// in xBase expressions do not depend on case.
constexpr TagSpec kArtwgtempTags[] = {
    {"WG", "upper(wagru)", false},
};

// 118: GUTSCHEIN
constexpr std::string_view kGutscheinRequests[] = {"GUTSCHEIN"};
// GSNR is text, so leading zeros and letters are kept. WERT and REST have the same format, 8,2, so
// a remainder as large as the full value still fits, up to 99999.99.
constexpr FieldSpec kGutscheinFields[] = {
    {"GSNR", 'C', 10, 0},  {"DATUM", 'D', 8, 0}, {"WERT", 'N', 8, 2},
    {"EDATUM", 'D', 8, 0}, {"REST", 'N', 8, 2},  {"BONNR", 'N', 8, 0},
};
// The key is text, so the order is by characters and not by number: "10" comes before "9" unless
// the numbers are stored with equal length.
constexpr TagSpec kGutscheinTags[] = {
    {"GSNR", "upper(GSNR)", false},
};

// The first number of a row is its place in the whole catalog, and the gaps, such as 5 to 25, are
// filled by other groups: GatherInCatalogOrder sorts by it. Request names must be upper-case,
// because FindEntry compares them exactly, and unique, because it returns the first match. Rows
// with AfterRebuild::None have no tags, but the reverse does not hold: ETIKETT has none and uses
// Activate. ARTIKEL alone uses ReopenShared. The stem "Gutschein" keeps its mixed case in the file
// name.
constexpr Entry kEntries[] = {
    {1, kArtikelRequests, "artikel", kArtikelFields, kArtikelTags, AfterRebuild::ReopenShared,
     false},
    {2, kArtettRequests, "artett", kArtettFields, {}, AfterRebuild::None, false},
    {3, kArtett2Requests, "artett2", kArtett2Fields, {}, AfterRebuild::None, false},
    {4, kAdrettRequests, "adrett", kAdrettFields, {}, AfterRebuild::None, false},
    {5, kAdrett2Requests, "adrett2", kAdrett2Fields, {}, AfterRebuild::None, false},
    {25, kHandelwaRequests, "", kHandelwaFields, kHandelwaTags, AfterRebuild::Activate, false},
    {26, kSchmuckdatRequests, "", kSchmuckdatFields, kSchmuckdatTags, AfterRebuild::Activate,
     false},
    {27, kHwettRequests, "hwett", kHwettFields, {}, AfterRebuild::None, false},
    {33, kLieferRequests, "", kLieferFields, kLieferTags, AfterRebuild::Activate, false},
    {34, kPreiseRequests, "preise", kPreiseFields, kPreiseTags, AfterRebuild::Activate, false},
    {35, kTelefonRequests, "telefon", kTelefonFields, kTelefonTags, AfterRebuild::Activate, false},
    {40, kKalkulatRequests, "kalkulat", kKalkulatFields, kKalkulatTags, AfterRebuild::Activate,
     false},
    {84, kEtikettRequests, "etikett", kEtikettFields, {}, AfterRebuild::Activate, false},
    {86, kArtwgtempRequests, "artwgtemp", kArtwgtempFields, kArtwgtempTags, AfterRebuild::Activate,
     false},
    {118, kGutscheinRequests, "Gutschein", kGutscheinFields, kGutscheinTags, AfterRebuild::Activate,
     false},
};

}  // namespace

// The span points at constants that last as long as the program, so the caller may keep it.
// Entries() copies the rows into its sorted list, but the names and field lists they refer to stay
// in the arrays above, which therefore must not become local or temporary.
std::span<const Entry> ArticleEntries() {
  return kEntries;
}

}  // namespace catalog

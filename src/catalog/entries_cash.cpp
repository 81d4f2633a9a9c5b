// Catalog entries of the cash desk, accounting and statistics tables: books, cash desk and billing
// log, costs, bank data, invoice books, commissions, the statistics tables and the work tables of
// lists and selections.
//
// Data only, in catalog order: per table its request names, fields (name, type letter,
// width, decimals) and index tags (name, key expression, direction), each in the order
// in which the table defines them. Names and key expressions are written exactly as the
// tables use them, letter case included.
#include "catalog/entry.h"

namespace catalog {
namespace {

// 6: BOSSVORG
constexpr std::string_view kBossvorgRequests[] = {"BOSSVORG"};
// Rows fill FieldSpec by position, so name, type, width and decimals must keep this order. In
// xBase tables the width counts the decimal point and a minus sign too: BVUMSATZ with 12, 2
// reaches 999999999.99, and BVPROZ with 7, 2 reaches 9999.99.
constexpr FieldSpec kBossvorgFields[] = {
    {"BVMONAT", 'C', 7, 0},
    {"BVUMSATZ", 'N', 12, 2},
    {"BVPROZ", 'N', 7, 2},
};
// The index compares keys as text. BVMONAT is a character field, so a month written "10" sorts
// before one written "9"; the order follows the calendar only if the stored text is padded and has
// the year first. A search value must be put in upper case too, or it misses the key.
constexpr TagSpec kBossvorgTags[] = {
    {"BVMON", "upper(BVMONAT)", false},
};

// 28: FABUCH
constexpr std::string_view kFabuchRequests[] = {"FABUCH"};
// The five number fields are all N 6, 0, so 999999 is the largest value each can take. DATUM and
// A_KM also feed the FBDAT key, so a change to the type of either one has to be matched in that
// expression.
constexpr FieldSpec kFabuchFields[] = {
    {"DATUM", 'D', 8, 0}, {"START", 'C', 40, 0}, {"ZIEL", 'C', 40, 0},   {"ZWECK", 'C', 40, 0},
    {"A_KM", 'N', 6, 0},  {"E_KM", 'N', 6, 0},   {"FAHRER", 'C', 40, 0}, {"PG_KZ", 'C', 1, 0},
    {"GES", 'N', 6, 0},   {"P_GES", 'N', 6, 0},  {"G_GES", 'N', 6, 0},
};
// dtos() turns the date into year, month and day digits, so text order is date order. str() pads
// the number on the left with blanks, which puts 900 before 1000 within a day; unpadded, "1000"
// would come before "900". As str() gets no length here, the key length depends on the default of
// the index engine.
constexpr TagSpec kFabuchTags[] = {
    {"FBDAT", "dtos(DATUM)+str(A_KM)", false},
};

// 29: GUTBUCH
constexpr std::string_view kGutbuchRequests[] = {"GUTBUCH"};
// BETRAG holds at most 999999.99. FIRMA is the whole key of GBNAM, so changing its width also
// changes the length of that key, and the index has to be built again.
constexpr FieldSpec kGutbuchFields[] = {
    {"DATUM", 'D', 8, 0},
    {"FIRMA", 'C', 60, 0},
    {"TEXT", 'C', 60, 0},
    {"BETRAG", 'N', 9, 2},
};
// Two orders over the same records, by day and by company. Neither key identifies a single record:
// entries of one day share a GBDAT key and entries of one company share a GBNAM key, so a search
// finds the first of a group and the reader has to step on from there.
constexpr TagSpec kGutbuchTags[] = {
    {"GBDAT", "dtos(DATUM)", false},
    {"GBNAM", "upper(FIRMA)", false},
};

// 30: KABUCH
constexpr std::string_view kKabuchRequests[] = {"KABUCH"};
// KB_BESTAND is one place wider than KB_EIN and KB_AUS: 9999999.99 against 999999.99. Keep it the
// widest of the three when changing them, because a balance can grow past any single amount.
constexpr FieldSpec kKabuchFields[] = {
    {"KB_DAT", 'D', 8, 0},   {"KB_EIN", 'N', 9, 2},   {"KB_AUS", 'N', 9, 2},
    {"KB_BELEG", 'C', 5, 0}, {"KB_TEXT", 'C', 25, 0}, {"KB_BESTAND", 'N', 10, 2},
};
// The key is the date alone. KB_BELEG is not part of it, so this tag neither finds a record by
// that field nor orders the records within a day.
constexpr TagSpec kKabuchTags[] = {
    {"KBDAT", "dtos(KB_DAT)", false},
};

// 31: KASSE
constexpr std::string_view kKasseRequests[] = {"KASSE"};
// The fields starting with VA_ form a second set of name, address and telephone fields, with the
// same widths as the first set, so values can move between the two without being cut. VA_FAX and
// VA_SONST have no partner in the first set. KA_NUMMER and PLZ are text, which keeps leading
// zeros: "01234" stored as a number would come back as 1234.
constexpr FieldSpec kKasseFields[] = {
    {"KA_NUMMER", 'C', 9, 0},   {"KA_ART", 'C', 1, 0},      {"KK_NAME", 'C', 60, 0},
    {"KK_BEZ", 'C', 60, 0},     {"KK_BEZ2", 'C', 60, 0},    {"STRASSE", 'C', 60, 0},
    {"PLZ", 'C', 5, 0},         {"ORT", 'C', 60, 0},        {"KA_TEL", 'C', 30, 0},
    {"KA_BEMERK", 'C', 60, 0},  {"ABSTELLE", 'C', 7, 0},    {"VPREIS", 'C', 3, 0},
    {"KK_ABZUG", 'C', 1, 0},    {"VA_KK_NAME", 'C', 60, 0}, {"VA_KK_BEZ", 'C', 60, 0},
    {"VA_KK_BEZ2", 'C', 60, 0}, {"VA_STRASSE", 'C', 60, 0}, {"VA_PLZ", 'C', 5, 0},
    {"VA_ORT", 'C', 60, 0},     {"VA_TEL", 'C', 30, 0},     {"VA_FAX", 'C', 30, 0},
    {"VA_SONST", 'C', 60, 0},
};
// KA_NUMMER may contain letters as well as digits, so its key is folded to upper case just like
// the name. Being text, it is compared from the left, character by character, and not by numeric
// value.
constexpr TagSpec kKasseTags[] = {
    {"KAKVNR", "upper(KA_NUMMER)", false},
    {"KANAME", "upper(KK_NAME)", false},
};

// 32: KUVAR
constexpr std::string_view kKuvarRequests[] = {"KUVAR"};
// KV_KZ is a single character, which limits how many different codes the table can tell apart.
// KV_DM reaches 99999.99.
constexpr FieldSpec kKuvarFields[] = {
    {"KV_KZ", 'C', 1, 0},
    {"KV_TEXT", 'C', 80, 0},
    {"KV_DM", 'N', 8, 2},
    {"KV_UEBVERM", 'C', 1, 0},
};
// Because of upper(), the codes "a" and "A" both produce the key "A". Codes that differ only in
// case therefore cannot be told apart through KUVARKZ, and new ones should differ in more than
// case.
constexpr TagSpec kKuvarTags[] = {
    {"KUVARKZ", "upper(KV_KZ)", false},
    {"KUVARTX", "upper(KV_TEXT)", false},
};

// 36: REBUCH, RECHAUS
constexpr std::string_view kRebuchRequests[] = {"REBUCH", "RECHAUS"};
// This layout serves two request names, so a change to a field or tag affects REBUCH and RECHAUS
// alike. VL_REST, KANZ and NACHLASS are character fields although they stand among amounts; they
// need converting before any arithmetic. Do not mix up NACHLASS, text of 15, with UP_NACHLASS, a
// number with two decimals. The amounts also differ in range: VL_KANZ ends at 9999.99, RECHNUNG at
// 99999.99 and MWST at 999999.99.
constexpr FieldSpec kRebuchFields[] = {
    {"RECHNR", 'N', 8, 0},     {"DATUM", 'D', 8, 0},     {"RECHNUNG", 'N', 8, 2},
    {"GUTSCHRIFT", 'N', 8, 2}, {"KST", 'C', 5, 0},       {"LIEFERANT", 'C', 10, 0},
    {"MWST", 'N', 9, 2},       {"TEXT", 'C', 40, 0},     {"RECHART", 'C', 1, 0},
    {"VNNR", 'N', 5, 0},       {"KANR", 'N', 5, 0},      {"UP_SUMME", 'N', 8, 2},
    {"VL_KANZ", 'N', 7, 2},    {"UP_OFFEN", 'N', 8, 2},  {"UP_NACHLASS", 'N', 8, 2},
    {"UP_ZABETR", 'N', 8, 2},  {"VL_REST", 'C', 12, 0},  {"UP_NAMVNA", 'C', 40, 0},
    {"RECHKZ", 'C', 1, 0},     {"VL_AUFDAT", 'D', 8, 0}, {"VL_ZAHLDAT", 'D', 8, 0},
    {"KANZ", 'C', 15, 0},      {"NACHLASS", 'C', 15, 0},
};
// The length 8 in str() equals the width of RECHNR, so each number fits and all keys have the same
// length. Number 950 becomes five blanks and "950", which sorts before 1200 with its four blanks.
// A search has to build its key with the same padding. If RECHNR is widened, the 8 must grow with
// it, since str() returns asterisks for a number that does not fit.
constexpr TagSpec kRebuchTags[] = {
    {"RENR", "str(RECHNR,8)", false},
    {"REDAT", "dtos(DATUM)", false},
};

// 38: KOSTEN
constexpr std::string_view kKostenRequests[] = {"KOSTEN"};
// KEY has the same type and width as KST in the REBUCH layout, so a value fits either field
// unchanged. Widen both together to keep that. BETRAG reaches 9999999.99, one digit more than
// MWST.
constexpr FieldSpec kKostenFields[] = {
    {"KEY", 'C', 5, 0},
    {"BEZEICH", 'C', 20, 0},
    {"BETRAG", 'N', 10, 2},
    {"MWST", 'N', 9, 2},
};
// Keys are folded to upper case but nothing here makes them unique, so two records with the same
// KEY can both stand in the index and a search stops at the first.
constexpr TagSpec kKostenTags[] = {
    {"KSTKEY", "upper(KEY)", false},
};

// 39: PROVKTO
constexpr std::string_view kProvktoRequests[] = {"PROVKTO"};
// APNR, VNNR and KANR are five digits wide, and the tags below format them with exactly that
// length. VNNR and KANR have the same type and width in the REBUCH layout. Widening one of them
// means changing the str() lengths as well.
constexpr FieldSpec kProvktoFields[] = {
    {"APNR", 'N', 5, 0},    {"VNNR", 'N', 5, 0},  {"KANR", 'N', 5, 0},      {"KU_NAME", 'C', 25, 0},
    {"KU_VNA", 'C', 25, 0}, {"DATUM", 'D', 8, 0}, {"PROVISION", 'N', 9, 2},
};
// PROVKT2 joins three numbers of five characters each into a key of 15: APNR 12, VNNR 345, KANR 6
// gives "   12  345    6". The fixed width keeps the parts apart; without it, 1 and 23 would read
// the same as 12 and 3. A search on the leading part finds all records of one APNR, but VNNR sits
// in the middle, so a search by VNNR alone needs the PROVKTO tag.
constexpr TagSpec kProvktoTags[] = {
    {"PROVKTO", "str(VNNR,5)", false},
    {"PROVKT2", "str(APNR,5)+str(VNNR,5)+str(KANR,5)", false},
};

// 41: BANK
constexpr std::string_view kBankRequests[] = {"BANK"};
// BLZ is a number of up to eight digits, while KTO is text and so keeps leading zeros; comparing
// KTO by value needs a conversion. No tag array follows, since C++ has no arrays of zero length;
// the entry below passes {} in its place.
constexpr FieldSpec kBankFields[] = {
    {"BANKNAME", 'C', 27, 0},   {"BLZ", 'N', 8, 0},     {"KTO", 'C', 10, 0},
    {"UEABSENDER", 'C', 52, 0}, {"AUSORT", 'C', 20, 0},
};

// 47: KKLOG
constexpr std::string_view kKklogRequests[] = {"KKLOG"};
// ABRECHNUM is text, so it can hold letters and leading zeros, and sorts as text. The table has no
// tags, so finding a given KASSKURZ or ABRECHDAT means reading through the records.
constexpr FieldSpec kKklogFields[] = {
    {"KASSKURZ", 'C', 7, 0},
    {"ABRECHNUM", 'C', 15, 0},
    {"ABRECHDAT", 'D', 8, 0},
    {"ABRECHSUM", 'N', 9, 2},
};

// 48: BEIHILF
constexpr std::string_view kBeihilfRequests[] = {"BEIHILF"};
// DM ends at 9999.99, a tenth of the range of KV_DM in KUVAR: an amount of 12500.00 fits there but
// not here.
constexpr FieldSpec kBeihilfFields[] = {
    {"BEZ", 'C', 30, 0},
    {"DM", 'N', 7, 2},
};

// 83: KARTTEMP
constexpr std::string_view kKarttempRequests[] = {"KARTTEMP"};
// One record holds one line of at most 95 characters, so longer text has to be split before it is
// stored. Character fields are filled up with blanks, so a reader must trim the end to get the
// line back. With no tag and no line number, only the order of the records keeps the lines in
// sequence.
constexpr FieldSpec kKarttempFields[] = {
    {"ZEILE", 'C', 95, 0},
};

// 85: SELEKT
constexpr std::string_view kSelektRequests[] = {"SELEKT"};
// VON and BIS are text of 40 whatever FELDTYP says, so limits for a number or date field must be
// converted before they are compared: as text, "9" is greater than "10". FELDNAME takes names of
// up to ten characters.
constexpr FieldSpec kSelektFields[] = {
    {"SELTEXT", 'C', 30, 0},  {"VON", 'C', 40, 0},    {"BIS", 'C', 40, 0},
    {"FELDNAME", 'C', 10, 0}, {"FELDTYP", 'C', 1, 0}, {"EINNR", 'N', 10, 0},
};
// The expression writes feldname in lower case although the field is declared as FELDNAME. xBase
// ignores case in field names, so both mean the same field; upper() acts on the stored value, not
// on the name.
constexpr TagSpec kSelektTags[] = {
    {"FELD", "upper(feldname)", false},
};

// 87: LISTKOPF
constexpr std::string_view kListkopfRequests[] = {"LISTKOPF"};
// The date limits are text of 10, not date fields, so they hold dates already formatted and cannot
// go straight into dtos(). LIM1 to LIM15 and LIN1 to LIN15 are two sets of the same length,
// numbers and texts; extend both together. The SALDO series starts without a digit and goes on
// with SALDO2 to SALDO5, so code that builds these names from a counter must treat the first one
// apart.
constexpr FieldSpec kListkopfFields[] = {
    {"DATVON", 'C', 10, 0},    {"DATBIS", 'C', 10, 0},  {"VGLDATVON", 'C', 10, 0},
    {"VGLDATBIS", 'C', 10, 0}, {"KNRVON", 'C', 10, 0},  {"KNRBIS", 'C', 10, 0},
    {"NURLIF", 'C', 4, 0},     {"INVJAHR", 'C', 4, 0},  {"ZEITWERT", 'C', 10, 0},
    {"ANFBEST", 'N', 12, 2},   {"ENDBEST", 'N', 12, 2}, {"SALDO", 'N', 12, 2},
    {"SALDO2", 'N', 12, 2},    {"SALDO3", 'N', 12, 2},  {"SALDO4", 'N', 12, 2},
    {"SALDO5", 'N', 12, 2},    {"NAME", 'C', 40, 0},    {"DRUDAT", 'C', 10, 0},
    {"LIM1", 'N', 5, 0},       {"LIM2", 'N', 5, 0},     {"LIM3", 'N', 5, 0},
    {"LIM4", 'N', 5, 0},       {"LIM5", 'N', 5, 0},     {"LIM6", 'N', 5, 0},
    {"LIM7", 'N', 5, 0},       {"LIM8", 'N', 5, 0},     {"LIM9", 'N', 5, 0},
    {"LIM10", 'N', 5, 0},      {"LIM11", 'N', 5, 0},    {"LIM12", 'N', 5, 0},
    {"LIM13", 'N', 5, 0},      {"LIM14", 'N', 5, 0},    {"LIM15", 'N', 5, 0},
    {"LIN1", 'C', 12, 0},      {"LIN2", 'C', 12, 0},    {"LIN3", 'C', 12, 0},
    {"LIN4", 'C', 12, 0},      {"LIN5", 'C', 12, 0},    {"LIN6", 'C', 12, 0},
    {"LIN7", 'C', 12, 0},      {"LIN8", 'C', 12, 0},    {"LIN9", 'C', 12, 0},
    {"LIN10", 'C', 12, 0},     {"LIN11", 'C', 12, 0},   {"LIN12", 'C', 12, 0},
    {"LIN13", 'C', 12, 0},     {"LIN14", 'C', 12, 0},   {"LIN15", 'C', 12, 0},
};

// 91: AUFSTAT
constexpr std::string_view kAufstatRequests[] = {"AUFSTAT"};
// Most of the 219 names are a stem plus an ending; a full stem has six: _W1, _P1, _W2, _P2, AB_W
// and AB_P. Some have fewer, such as GESOFF with only _W1 and _W2, so test a built name before
// using it. The BIS bands rise by 100 up to 1000, then by 200 up to 1800, and UEB1800 closes the
// series. Their _P fields are whole numbers of width 8, unlike the other _P fields. TEXT is a
// memo: the record holds a reference of width 10, and the text itself lies outside the record.
constexpr FieldSpec kAufstatFields[] = {
    {"GESANZ_W1", 'N', 12, 2},   {"GESANZ_P1", 'N', 12, 2},   {"GESANZ_W2", 'N', 12, 2},
    {"GESANZ_P2", 'N', 12, 2},   {"GESANZAB_W", 'N', 12, 2},  {"GESANZAB_P", 'N', 12, 2},
    {"PRIANZ_W1", 'N', 12, 2},   {"PRIANZ_P1", 'N', 12, 2},   {"PRIANZ_W2", 'N', 12, 2},
    {"PRIANZ_P2", 'N', 12, 2},   {"PRIANZAB_W", 'N', 12, 2},  {"PRIANZAB_P", 'N', 12, 2},
    {"KASANZ_W1", 'N', 12, 2},   {"KASANZ_P1", 'N', 12, 2},   {"KASANZ_W2", 'N', 12, 2},
    {"KASANZ_P2", 'N', 12, 2},   {"KASANZAB_W", 'N', 12, 2},  {"KASANZAB_P", 'N', 12, 2},
    {"GESUMS_W1", 'N', 12, 2},   {"GESUMS_P1", 'N', 12, 2},   {"GESUMS_W2", 'N', 12, 2},
    {"GESUMS_P2", 'N', 12, 2},   {"GESUMSAB_W", 'N', 12, 2},  {"GESUMSAB_P", 'N', 12, 2},
    {"GESOFF_W1", 'N', 12, 2},   {"GESOFF_W2", 'N', 12, 2},   {"GESFIN_W1", 'N', 12, 2},
    {"GESFIN_W2", 'N', 12, 2},   {"BRIUMS_W1", 'N', 12, 2},   {"BRIUMS_P1", 'N', 12, 2},
    {"BRIUMS_W2", 'N', 12, 2},   {"BRIUMS_P2", 'N', 12, 2},   {"BRIUMSAB_W", 'N', 12, 2},
    {"BRIUMSAB_P", 'N', 12, 2},  {"PRIUMS_W1", 'N', 12, 2},   {"PRIUMS_P1", 'N', 12, 2},
    {"PRIUMS_W2", 'N', 12, 2},   {"PRIUMS_P2", 'N', 12, 2},   {"PRIUMSAB_W", 'N', 12, 2},
    {"PRIUMSAB_P", 'N', 12, 2},  {"KASUMS_W1", 'N', 12, 2},   {"KASUMS_P1", 'N', 12, 2},
    {"KASUMS_W2", 'N', 12, 2},   {"KASUMS_P2", 'N', 12, 2},   {"KASUMSAB_W", 'N', 12, 2},
    {"KASUMSAB_P", 'N', 12, 2},  {"KANUMS_W1", 'N', 12, 2},   {"KANUMS_P1", 'N', 12, 2},
    {"KANUMS_W2", 'N', 12, 2},   {"KANUMS_P2", 'N', 12, 2},   {"KANUMSAB_W", 'N', 12, 2},
    {"KANUMSAB_P", 'N', 12, 2},  {"ZUZUMS_W1", 'N', 12, 2},   {"ZUZUMS_P1", 'N', 12, 2},
    {"ZUZUMS_W2", 'N', 12, 2},   {"ZUZUMS_P2", 'N', 12, 2},   {"ZUZUMSAB_W", 'N', 12, 2},
    {"ZUZUMSAB_P", 'N', 12, 2},  {"SONUMS_W1", 'N', 12, 2},   {"SONUMS_P1", 'N', 12, 2},
    {"SONUMS_W2", 'N', 12, 2},   {"SONUMS_P2", 'N', 12, 2},   {"SONUMSAB_W", 'N', 12, 2},
    {"SONUMSAB_P", 'N', 12, 2},  {"RABUMS_W1", 'N', 12, 2},   {"RABUMS_P1", 'N', 12, 2},
    {"RABUMS_W2", 'N', 12, 2},   {"RABUMS_P2", 'N', 12, 2},   {"RABUMSAB_W", 'N', 12, 2},
    {"RABUMSAB_P", 'N', 12, 2},  {"ESCUMS_W1", 'N', 12, 2},   {"ESCUMS_P1", 'N', 12, 2},
    {"ESCUMS_W2", 'N', 12, 2},   {"ESCUMS_P2", 'N', 12, 2},   {"ESCUMSAB_W", 'N', 12, 2},
    {"ESCUMSAB_P", 'N', 12, 2},  {"GESDVK_W1", 'N', 12, 2},   {"GESDVK_P1", 'N', 12, 2},
    {"GESDVK_W2", 'N', 12, 2},   {"GESDVK_P2", 'N', 12, 2},   {"GESDVKAB_W", 'N', 12, 2},
    {"GESDVKAB_P", 'N', 12, 2},  {"GESGLAS_W1", 'N', 12, 2},  {"GESGLAS_W2", 'N', 12, 2},
    {"GESDVKE_W1", 'N', 12, 2},  {"GESDVKB_W1", 'N', 12, 2},  {"GESDVKD_W1", 'N', 12, 2},
    {"GESDVKG_W1", 'N', 12, 2},  {"GESDVKO_W1", 'N', 12, 2},  {"GESDVKE_W2", 'N', 12, 2},
    {"GESDVKB_W2", 'N', 12, 2},  {"GESDVKD_W2", 'N', 12, 2},  {"GESDVKG_W2", 'N', 12, 2},
    {"GESDVKO_W2", 'N', 12, 2},  {"GESDVKE_W1D", 'N', 12, 2}, {"GESDVKB_W1D", 'N', 12, 2},
    {"GESDVKD_W1D", 'N', 12, 2}, {"GESDVKG_W1D", 'N', 12, 2}, {"GESDVKO_W1D", 'N', 12, 2},
    {"GESDVKE_W2D", 'N', 12, 2}, {"GESDVKB_W2D", 'N', 12, 2}, {"GESDVKD_W2D", 'N', 12, 2},
    {"GESDVKG_W2D", 'N', 12, 2}, {"GESDVKO_W2D", 'N', 12, 2}, {"BRIUMS_W1D", 'N', 12, 2},
    {"BRIUMS_W2D", 'N', 12, 2},  {"PRIDVK_W1", 'N', 12, 2},   {"PRIDVK_P1", 'N', 12, 2},
    {"PRIDVK_W2", 'N', 12, 2},   {"PRIDVK_P2", 'N', 12, 2},   {"PRIDVKAB_W", 'N', 12, 2},
    {"PRIDVKAB_P", 'N', 12, 2},  {"KASDVK_W1", 'N', 12, 2},   {"KASDVK_P1", 'N', 12, 2},
    {"KASDVK_W2", 'N', 12, 2},   {"KASDVK_P2", 'N', 12, 2},   {"KASDVKAB_W", 'N', 12, 2},
    {"KASDVKAB_P", 'N', 12, 2},  {"KANDVK_W1", 'N', 12, 2},   {"KANDVK_P1", 'N', 12, 2},
    {"KANDVK_W2", 'N', 12, 2},   {"KANDVK_P2", 'N', 12, 2},   {"KANDVKAB_W", 'N', 12, 2},
    {"KANDVKAB_P", 'N', 12, 2},  {"ZUZDVK_W1", 'N', 12, 2},   {"ZUZDVK_P1", 'N', 12, 2},
    {"ZUZDVK_W2", 'N', 12, 2},   {"ZUZDVK_P2", 'N', 12, 2},   {"ZUZDVKAB_W", 'N', 12, 2},
    {"ZUZDVKAB_P", 'N', 12, 2},  {"ZABDVK_W1", 'N', 12, 2},   {"ZABDVK_P1", 'N', 12, 2},
    {"ZABDVK_W2", 'N', 12, 2},   {"ZABDVK_P2", 'N', 12, 2},   {"ZABDVKAB_W", 'N', 12, 2},
    {"ZABDVKAB_P", 'N', 12, 2},  {"BIS100_W1", 'N', 12, 2},   {"BIS100_W2", 'N', 12, 2},
    {"BIS200_W1", 'N', 12, 2},   {"BIS200_W2", 'N', 12, 2},   {"BIS300_W1", 'N', 12, 2},
    {"BIS300_W2", 'N', 12, 2},   {"BIS400_W1", 'N', 12, 2},   {"BIS400_W2", 'N', 12, 2},
    {"BIS500_W1", 'N', 12, 2},   {"BIS500_W2", 'N', 12, 2},   {"BIS600_W1", 'N', 12, 2},
    {"BIS600_W2", 'N', 12, 2},   {"BIS700_W1", 'N', 12, 2},   {"BIS700_W2", 'N', 12, 2},
    {"BIS800_W1", 'N', 12, 2},   {"BIS800_W2", 'N', 12, 2},   {"BIS900_W1", 'N', 12, 2},
    {"BIS900_W2", 'N', 12, 2},   {"BIS1000_W1", 'N', 12, 2},  {"BIS1000_W2", 'N', 12, 2},
    {"BIS1200_W1", 'N', 12, 2},  {"BIS1200_W2", 'N', 12, 2},  {"BIS1400_W1", 'N', 12, 2},
    {"BIS1400_W2", 'N', 12, 2},  {"BIS1600_W1", 'N', 12, 2},  {"BIS1600_W2", 'N', 12, 2},
    {"BIS1800_W1", 'N', 12, 2},  {"BIS1800_W2", 'N', 12, 2},  {"UEB1800_W1", 'N', 12, 2},
    {"UEB1800_W2", 'N', 12, 2},  {"BIS100_P1", 'N', 8, 0},    {"BIS100_P2", 'N', 8, 0},
    {"BIS200_P1", 'N', 8, 0},    {"BIS200_P2", 'N', 8, 0},    {"BIS300_P1", 'N', 8, 0},
    {"BIS300_P2", 'N', 8, 0},    {"BIS400_P1", 'N', 8, 0},    {"BIS400_P2", 'N', 8, 0},
    {"BIS500_P1", 'N', 8, 0},    {"BIS500_P2", 'N', 8, 0},    {"BIS600_P1", 'N', 8, 0},
    {"BIS600_P2", 'N', 8, 0},    {"BIS700_P1", 'N', 8, 0},    {"BIS700_P2", 'N', 8, 0},
    {"BIS800_P1", 'N', 8, 0},    {"BIS800_P2", 'N', 8, 0},    {"BIS900_P1", 'N', 8, 0},
    {"BIS900_P2", 'N', 8, 0},    {"BIS1000_P1", 'N', 8, 0},   {"BIS1000_P2", 'N', 8, 0},
    {"BIS1200_P1", 'N', 8, 0},   {"BIS1200_P2", 'N', 8, 0},   {"BIS1400_P1", 'N', 8, 0},
    {"BIS1400_P2", 'N', 8, 0},   {"BIS1600_P1", 'N', 8, 0},   {"BIS1600_P2", 'N', 8, 0},
    {"BIS1800_P1", 'N', 8, 0},   {"BIS1800_P2", 'N', 8, 0},   {"UEB1800_P1", 'N', 8, 0},
    {"UEB1800_P2", 'N', 8, 0},   {"FASB20_Z1", 'N', 12, 2},   {"FASB20_Z2", 'N', 12, 2},
    {"FASB40_Z1", 'N', 12, 2},   {"FASB40_Z2", 'N', 12, 2},   {"FASB70_Z1", 'N', 12, 2},
    {"FASB70_Z2", 'N', 12, 2},   {"FASB100_Z1", 'N', 12, 2},  {"FASB100_Z2", 'N', 12, 2},
    {"FASB150_Z1", 'N', 12, 2},  {"FASB150_Z2", 'N', 12, 2},  {"FASB200_Z1", 'N', 12, 2},
    {"FASB200_Z2", 'N', 12, 2},  {"FASB250_Z1", 'N', 12, 2},  {"FASB250_Z2", 'N', 12, 2},
    {"FASB300_Z1", 'N', 12, 2},  {"FASB300_Z2", 'N', 12, 2},  {"FASB400_Z1", 'N', 12, 2},
    {"FASB400_Z2", 'N', 12, 2},  {"FASB500_Z1", 'N', 12, 2},  {"FASB500_Z2", 'N', 12, 2},
    {"FASU500_Z1", 'N', 12, 2},  {"FASU500_Z2", 'N', 12, 2},  {"TEXT", 'M', 10, 0},
};

// 92: WOCHSTAT
constexpr std::string_view kWochstatRequests[] = {"WOCHSTAT"};
// Ten groups appear twice, as a count ending in _STK and an amount ending in _UMS. Counts stop at
// 99999, and GESAMT_STK has the same width as the groups it stands beside, so a sum must stay
// below that limit too. Tag and Glas_STK are in mixed case and SONTIGES is spelled this way
// throughout; keep both as they are, since names here must match the table.
constexpr FieldSpec kWochstatFields[] = {
    {"Tag", 'C', 40, 0},          {"Glas_STK", 'N', 5, 0},      {"BRILLEN_STK", 'N', 5, 0},
    {"SONBRIL_STK", 'N', 5, 0},   {"KLINSEN_STK", 'N', 5, 0},   {"KLPFLEGE_STK", 'N', 5, 0},
    {"HANDWARE_STK", 'N', 5, 0},  {"SONTIGES_STK", 'N', 5, 0},  {"AUFHW_STK", 'N', 5, 0},
    {"AUFSONST_STK", 'N', 5, 0},  {"GESAMT_STK", 'N', 5, 0},    {"GLAS_UMS", 'N', 12, 2},
    {"BRILLEN_UMS", 'N', 12, 2},  {"SONBRIL_UMS", 'N', 12, 2},  {"KLINSEN_UMS", 'N', 12, 2},
    {"KLPFLEGE_UMS", 'N', 12, 2}, {"HANDWARE_UMS", 'N', 12, 2}, {"SONTIGES_UMS", 'N', 12, 2},
    {"AUFHW_UMS", 'N', 12, 2},    {"AUFSONST_UMS", 'N', 12, 2}, {"GESAMT_UMS", 'N', 12, 2},
    {"RABATT_G", 'N', 12, 2},     {"RABATT_B", 'N', 12, 2},     {"RABATT_K", 'N', 12, 2},
};

// 93: WOCHSUM
constexpr std::string_view kWochsumRequests[] = {"WOCHSUM"};
// The same ten groups as in WOCHSTAT, with a third amount ending in _NUMS and no Tag field to name
// a row. A new group therefore needs three fields here and two there. GLAS_STK is all upper case
// here, so a comparison of names between the two tables must ignore case.
constexpr FieldSpec kWochsumFields[] = {
    {"GLAS_STK", 'N', 5, 0},       {"BRILLEN_STK", 'N', 5, 0},    {"SONBRIL_STK", 'N', 5, 0},
    {"KLINSEN_STK", 'N', 5, 0},    {"KLPFLEGE_STK", 'N', 5, 0},   {"HANDWARE_STK", 'N', 5, 0},
    {"SONTIGES_STK", 'N', 5, 0},   {"AUFHW_STK", 'N', 5, 0},      {"AUFSONST_STK", 'N', 5, 0},
    {"GESAMT_STK", 'N', 5, 0},     {"GLAS_UMS", 'N', 12, 2},      {"BRILLEN_UMS", 'N', 12, 2},
    {"SONBRIL_UMS", 'N', 12, 2},   {"KLINSEN_UMS", 'N', 12, 2},   {"KLPFLEGE_UMS", 'N', 12, 2},
    {"HANDWARE_UMS", 'N', 12, 2},  {"SONTIGES_UMS", 'N', 12, 2},  {"AUFHW_UMS", 'N', 12, 2},
    {"AUFSONST_UMS", 'N', 12, 2},  {"GESAMT_UMS", 'N', 12, 2},    {"GLAS_NUMS", 'N', 12, 2},
    {"BRILLEN_NUMS", 'N', 12, 2},  {"SONBRIL_NUMS", 'N', 12, 2},  {"KLINSEN_NUMS", 'N', 12, 2},
    {"KLPFLEGE_NUMS", 'N', 12, 2}, {"HANDWARE_NUMS", 'N', 12, 2}, {"SONTIGES_NUMS", 'N', 12, 2},
    {"AUFHW_NUMS", 'N', 12, 2},    {"AUFSONST_NUMS", 'N', 12, 2}, {"GESAMT_NUMS", 'N', 12, 2},
    {"RABATT_G", 'N', 12, 2},      {"RABATT_B", 'N', 12, 2},      {"RABATT_K", 'N', 12, 2},
    {"GESAMT_RAB", 'N', 12, 2},    {"GESAMT_EIN", 'N', 12, 2},    {"GESAMT_BAR", 'N', 12, 2},
    {"GESAMT_AUS", 'N', 12, 2},
};

// 94: VERKSTAT
constexpr std::string_view kVerkstatRequests[] = {"VERKSTAT"};
// Fields come in pairs ending in _Z1 and _Z2, except the last four, which end in _P1 and _P2. The
// FASB and FASU fields and the two ZABDVK fields have the same names as in AUFSTAT, so with both
// tables open a field needs its table name in front. FASB500 and FASU500 differ by one letter and
// are separate bands. The fields with STK in their names have two decimals here, while those in
// WOCHSTAT are whole numbers.
constexpr FieldSpec kVerkstatFields[] = {
    {"BRGES_Z1", 'N', 12, 2},    {"BRGES_Z2", 'N', 12, 2},   {"NFF_Z1", 'N', 12, 2},
    {"NFF_Z2", 'N', 12, 2},      {"NFN_Z1", 'N', 12, 2},     {"NFN_Z2", 'N', 12, 2},
    {"EFASS_Z1", 'N', 12, 2},    {"EFASS_Z2", 'N', 12, 2},   {"SONST_Z1", 'N', 12, 2},
    {"SONST_Z2", 'N', 12, 2},    {"WERTF_Z1", 'N', 12, 2},   {"WERTF_Z2", 'N', 12, 2},
    {"WERTN_Z1", 'N', 12, 2},    {"WERTN_Z2", 'N', 12, 2},   {"KANT_Z1", 'N', 12, 2},
    {"KANT_Z2", 'N', 12, 2},     {"ZUZAHL_Z1", 'N', 12, 2},  {"ZUZAHL_Z2", 'N', 12, 2},
    {"FASB20_Z1", 'N', 12, 2},   {"FASB20_Z2", 'N', 12, 2},  {"FASB40_Z1", 'N', 12, 2},
    {"FASB40_Z2", 'N', 12, 2},   {"FASB70_Z1", 'N', 12, 2},  {"FASB70_Z2", 'N', 12, 2},
    {"FASB100_Z1", 'N', 12, 2},  {"FASB100_Z2", 'N', 12, 2}, {"FASB150_Z1", 'N', 12, 2},
    {"FASB150_Z2", 'N', 12, 2},  {"FASB200_Z1", 'N', 12, 2}, {"FASB200_Z2", 'N', 12, 2},
    {"FASB250_Z1", 'N', 12, 2},  {"FASB250_Z2", 'N', 12, 2}, {"FASB300_Z1", 'N', 12, 2},
    {"FASB300_Z2", 'N', 12, 2},  {"FASB400_Z1", 'N', 12, 2}, {"FASB400_Z2", 'N', 12, 2},
    {"FASB500_Z1", 'N', 12, 2},  {"FASB500_Z2", 'N', 12, 2}, {"FASU500_Z1", 'N', 12, 2},
    {"FASU500_Z2", 'N', 12, 2},  {"GLEFSTK_Z1", 'N', 12, 2}, {"GLEFSTK_Z2", 'N', 12, 2},
    {"GLEFDM_Z1", 'N', 12, 2},   {"GLEFDM_Z2", 'N', 12, 2},  {"GLENSTK_Z1", 'N', 12, 2},
    {"GLENSTK_Z2", 'N', 12, 2},  {"GLENDM_Z1", 'N', 12, 2},  {"GLENDM_Z2", 'N', 12, 2},
    {"GLEPR_Z1", 'N', 12, 2},    {"GLEPR_Z2", 'N', 12, 2},   {"BIFOKSTK_Z1", 'N', 12, 2},
    {"BIFOKSTK_Z2", 'N', 12, 2}, {"BIFOKDM_Z1", 'N', 12, 2}, {"BIFOKDM_Z2", 'N', 12, 2},
    {"BIFOKPR_Z1", 'N', 12, 2},  {"BIFOKPR_Z2", 'N', 12, 2}, {"DRSTSTK_Z1", 'N', 12, 2},
    {"DRSTSTK_Z2", 'N', 12, 2},  {"DRSTDM_Z1", 'N', 12, 2},  {"DRSTDM_Z2", 'N', 12, 2},
    {"DRSTPR_Z1", 'N', 12, 2},   {"DRSTPR_Z2", 'N', 12, 2},  {"GLSSTK_Z1", 'N', 12, 2},
    {"GLSSTK_Z2", 'N', 12, 2},   {"GLSDM_Z1", 'N', 12, 2},   {"GLSDM_Z2", 'N', 12, 2},
    {"GLSPR_Z1", 'N', 12, 2},    {"GLSPR_Z2", 'N', 12, 2},   {"GESKAS_Z1", 'N', 12, 2},
    {"GESKAS_Z2", 'N', 12, 2},   {"GESZUZ_Z1", 'N', 12, 2},  {"GESZUZ_Z2", 'N', 12, 2},
    {"ZABDVK_P1", 'N', 12, 2},   {"ZABDVK_P2", 'N', 12, 2},  {"ZBETRAG_P1", 'N', 12, 2},
    {"ZBETRAG_P2", 'N', 12, 2},
};

// 95: VORDSTAT
constexpr std::string_view kVordstatRequests[] = {"VORDSTAT"};
// Each record is labelled by NAME, followed by eight pairs of figures ending in _Z1 and _Z2. NAME
// has only 4 characters here, against 40 in LISTKOPF, so a longer label is cut and two labels with
// the same first four characters become equal.
constexpr FieldSpec kVordstatFields[] = {
    {"NAME", 'C', 4, 0},     {"ANZ_Z1", 'N', 12, 2},  {"ANZ_Z2", 'N', 12, 2},
    {"PROZ_Z1", 'N', 12, 2}, {"PROZ_Z2", 'N', 12, 2}, {"VK_Z1", 'N', 12, 2},
    {"VK_Z2", 'N', 12, 2},   {"PRI_Z1", 'N', 12, 2},  {"PRI_Z2", 'N', 12, 2},
    {"E_Z1", 'N', 12, 2},    {"E_Z2", 'N', 12, 2},    {"B_Z1", 'N', 12, 2},
    {"B_Z2", 'N', 12, 2},    {"D_Z1", 'N', 12, 2},    {"D_Z2", 'N', 12, 2},
    {"G_Z1", 'N', 12, 2},    {"G_Z2", 'N', 12, 2},
};
// Of the statistics tables numbered 91 to 98, this is the only one with a tag: its records can be
// looked up by label instead of being read in record order.
constexpr TagSpec kVordstatTags[] = {
    {"VOSNAM", "upper(NAME)", false},
};

// 96: ALTERSTAT
constexpr std::string_view kAlterstatRequests[] = {"ALTERSTAT"};
// Three blocks, GES, W and M, repeat the same steps. From 10 to 80, and for U80, each step has a
// _Z1 and a _Z2 field. The steps from 90 to 300 were given _Z1 only, so a name such as GES90_Z2
// does not exist, and a loop over both endings must stop at U80. The later steps are uneven as
// well: 90, 100, then by 20 to 220, then 250 and 300.
constexpr FieldSpec kAlterstatFields[] = {
    {"GES10_Z1", 'N', 12, 2},  {"GES10_Z2", 'N', 12, 2},  {"GES20_Z1", 'N', 12, 2},
    {"GES20_Z2", 'N', 12, 2},  {"GES30_Z1", 'N', 12, 2},  {"GES30_Z2", 'N', 12, 2},
    {"GES40_Z1", 'N', 12, 2},  {"GES40_Z2", 'N', 12, 2},  {"GES50_Z1", 'N', 12, 2},
    {"GES50_Z2", 'N', 12, 2},  {"GES60_Z1", 'N', 12, 2},  {"GES60_Z2", 'N', 12, 2},
    {"GES70_Z1", 'N', 12, 2},  {"GES70_Z2", 'N', 12, 2},  {"GES80_Z1", 'N', 12, 2},
    {"GES80_Z2", 'N', 12, 2},  {"GESU80_Z1", 'N', 12, 2}, {"GESU80_Z2", 'N', 12, 2},
    {"W10_Z1", 'N', 12, 2},    {"W10_Z2", 'N', 12, 2},    {"W20_Z1", 'N', 12, 2},
    {"W20_Z2", 'N', 12, 2},    {"W30_Z1", 'N', 12, 2},    {"W30_Z2", 'N', 12, 2},
    {"W40_Z1", 'N', 12, 2},    {"W40_Z2", 'N', 12, 2},    {"W50_Z1", 'N', 12, 2},
    {"W50_Z2", 'N', 12, 2},    {"W60_Z1", 'N', 12, 2},    {"W60_Z2", 'N', 12, 2},
    {"W70_Z1", 'N', 12, 2},    {"W70_Z2", 'N', 12, 2},    {"W80_Z1", 'N', 12, 2},
    {"W80_Z2", 'N', 12, 2},    {"WU80_Z1", 'N', 12, 2},   {"WU80_Z2", 'N', 12, 2},
    {"M10_Z1", 'N', 12, 2},    {"M10_Z2", 'N', 12, 2},    {"M20_Z1", 'N', 12, 2},
    {"M20_Z2", 'N', 12, 2},    {"M30_Z1", 'N', 12, 2},    {"M30_Z2", 'N', 12, 2},
    {"M40_Z1", 'N', 12, 2},    {"M40_Z2", 'N', 12, 2},    {"M50_Z1", 'N', 12, 2},
    {"M50_Z2", 'N', 12, 2},    {"M60_Z1", 'N', 12, 2},    {"M60_Z2", 'N', 12, 2},
    {"M70_Z1", 'N', 12, 2},    {"M70_Z2", 'N', 12, 2},    {"M80_Z1", 'N', 12, 2},
    {"M80_Z2", 'N', 12, 2},    {"MU80_Z1", 'N', 12, 2},   {"MU80_Z2", 'N', 12, 2},
    {"GES90_Z1", 'N', 12, 2},  {"GES100_Z1", 'N', 12, 2}, {"GES120_Z1", 'N', 12, 2},
    {"GES140_Z1", 'N', 12, 2}, {"GES160_Z1", 'N', 12, 2}, {"GES180_Z1", 'N', 12, 2},
    {"GES200_Z1", 'N', 12, 2}, {"GES220_Z1", 'N', 12, 2}, {"GES250_Z1", 'N', 12, 2},
    {"GES300_Z1", 'N', 12, 2}, {"W90_Z1", 'N', 12, 2},    {"W100_Z1", 'N', 12, 2},
    {"W120_Z1", 'N', 12, 2},   {"W140_Z1", 'N', 12, 2},   {"W160_Z1", 'N', 12, 2},
    {"W180_Z1", 'N', 12, 2},   {"W200_Z1", 'N', 12, 2},   {"W220_Z1", 'N', 12, 2},
    {"W250_Z1", 'N', 12, 2},   {"W300_Z1", 'N', 12, 2},   {"M90_Z1", 'N', 12, 2},
    {"M100_Z1", 'N', 12, 2},   {"M120_Z1", 'N', 12, 2},   {"M140_Z1", 'N', 12, 2},
    {"M160_Z1", 'N', 12, 2},   {"M180_Z1", 'N', 12, 2},   {"M200_Z1", 'N', 12, 2},
    {"M220_Z1", 'N', 12, 2},   {"M250_Z1", 'N', 12, 2},   {"M300_Z1", 'N', 12, 2},
};

// 97: HWSTAT
constexpr std::string_view kHwstatRequests[] = {"HWSTAT"};
// CBIS and NBIS hold text and a number respectively. Compare and sort through NBIS: as text, "100"
// comes before "50". The WG numbers have two digits, so a name built from a counter needs the
// leading zero.
constexpr FieldSpec kHwstatFields[] = {
    {"CBIS", 'C', 10, 0}, {"NBIS", 'N', 12, 2}, {"GES", 'N', 12, 2},  {"WG01", 'N', 12, 2},
    {"WG02", 'N', 12, 2}, {"WG03", 'N', 12, 2}, {"WG04", 'N', 12, 2},
};

// 98: ENSTAT
constexpr std::string_view kEnstatRequests[] = {"ENSTAT"};
// Each series runs from 01 to 12 and ends with a GES field, and each of these fields has a partner
// ending in V. E and N alternate, as do U and M, while U2 stands alone at the end. Build names
// with two digits: number 1 gives U_01 and U_01V, and U_1 does not exist. MON to SAM are six
// single fields without a V partner. The GES fields are no wider than the parts, so a total is
// also limited to 999999999.99.
constexpr FieldSpec kEnstatFields[] = {
    {"E_01", 'N', 12, 2},  {"E_01V", 'N', 12, 2},  {"N_01", 'N', 12, 2},   {"N_01V", 'N', 12, 2},
    {"E_02", 'N', 12, 2},  {"E_02V", 'N', 12, 2},  {"N_02", 'N', 12, 2},   {"N_02V", 'N', 12, 2},
    {"E_03", 'N', 12, 2},  {"E_03V", 'N', 12, 2},  {"N_03", 'N', 12, 2},   {"N_03V", 'N', 12, 2},
    {"E_04", 'N', 12, 2},  {"E_04V", 'N', 12, 2},  {"N_04", 'N', 12, 2},   {"N_04V", 'N', 12, 2},
    {"E_05", 'N', 12, 2},  {"E_05V", 'N', 12, 2},  {"N_05", 'N', 12, 2},   {"N_05V", 'N', 12, 2},
    {"E_06", 'N', 12, 2},  {"E_06V", 'N', 12, 2},  {"N_06", 'N', 12, 2},   {"N_06V", 'N', 12, 2},
    {"E_07", 'N', 12, 2},  {"E_07V", 'N', 12, 2},  {"N_07", 'N', 12, 2},   {"N_07V", 'N', 12, 2},
    {"E_08", 'N', 12, 2},  {"E_08V", 'N', 12, 2},  {"N_08", 'N', 12, 2},   {"N_08V", 'N', 12, 2},
    {"E_09", 'N', 12, 2},  {"E_09V", 'N', 12, 2},  {"N_09", 'N', 12, 2},   {"N_09V", 'N', 12, 2},
    {"E_10", 'N', 12, 2},  {"E_10V", 'N', 12, 2},  {"N_10", 'N', 12, 2},   {"N_10V", 'N', 12, 2},
    {"E_11", 'N', 12, 2},  {"E_11V", 'N', 12, 2},  {"N_11", 'N', 12, 2},   {"N_11V", 'N', 12, 2},
    {"E_12", 'N', 12, 2},  {"E_12V", 'N', 12, 2},  {"N_12", 'N', 12, 2},   {"N_12V", 'N', 12, 2},
    {"E_GES", 'N', 12, 2}, {"E_GESV", 'N', 12, 2}, {"N_GES", 'N', 12, 2},  {"N_GESV", 'N', 12, 2},
    {"MON", 'N', 12, 2},   {"DIE", 'N', 12, 2},    {"MIE", 'N', 12, 2},    {"DON", 'N', 12, 2},
    {"FRE", 'N', 12, 2},   {"SAM", 'N', 12, 2},    {"U_01", 'N', 12, 2},   {"U_01V", 'N', 12, 2},
    {"M_01", 'N', 12, 2},  {"M_01V", 'N', 12, 2},  {"U_02", 'N', 12, 2},   {"U_02V", 'N', 12, 2},
    {"M_02", 'N', 12, 2},  {"M_02V", 'N', 12, 2},  {"U_03", 'N', 12, 2},   {"U_03V", 'N', 12, 2},
    {"M_03", 'N', 12, 2},  {"M_03V", 'N', 12, 2},  {"U_04", 'N', 12, 2},   {"U_04V", 'N', 12, 2},
    {"M_04", 'N', 12, 2},  {"M_04V", 'N', 12, 2},  {"U_05", 'N', 12, 2},   {"U_05V", 'N', 12, 2},
    {"M_05", 'N', 12, 2},  {"M_05V", 'N', 12, 2},  {"U_06", 'N', 12, 2},   {"U_06V", 'N', 12, 2},
    {"M_06", 'N', 12, 2},  {"M_06V", 'N', 12, 2},  {"U_07", 'N', 12, 2},   {"U_07V", 'N', 12, 2},
    {"M_07", 'N', 12, 2},  {"M_07V", 'N', 12, 2},  {"U_08", 'N', 12, 2},   {"U_08V", 'N', 12, 2},
    {"M_08", 'N', 12, 2},  {"M_08V", 'N', 12, 2},  {"U_09", 'N', 12, 2},   {"U_09V", 'N', 12, 2},
    {"M_09", 'N', 12, 2},  {"M_09V", 'N', 12, 2},  {"U_10", 'N', 12, 2},   {"U_10V", 'N', 12, 2},
    {"M_10", 'N', 12, 2},  {"M_10V", 'N', 12, 2},  {"U_11", 'N', 12, 2},   {"U_11V", 'N', 12, 2},
    {"M_11", 'N', 12, 2},  {"M_11V", 'N', 12, 2},  {"U_12", 'N', 12, 2},   {"U_12V", 'N', 12, 2},
    {"M_12", 'N', 12, 2},  {"M_12V", 'N', 12, 2},  {"U_GES", 'N', 12, 2},  {"U_GESV", 'N', 12, 2},
    {"M_GES", 'N', 12, 2}, {"M_GESV", 'N', 12, 2}, {"U2_01", 'N', 12, 2},  {"U2_01V", 'N', 12, 2},
    {"U2_02", 'N', 12, 2}, {"U2_02V", 'N', 12, 2}, {"U2_03", 'N', 12, 2},  {"U2_03V", 'N', 12, 2},
    {"U2_04", 'N', 12, 2}, {"U2_04V", 'N', 12, 2}, {"U2_05", 'N', 12, 2},  {"U2_05V", 'N', 12, 2},
    {"U2_06", 'N', 12, 2}, {"U2_06V", 'N', 12, 2}, {"U2_07", 'N', 12, 2},  {"U2_07V", 'N', 12, 2},
    {"U2_08", 'N', 12, 2}, {"U2_08V", 'N', 12, 2}, {"U2_09", 'N', 12, 2},  {"U2_09V", 'N', 12, 2},
    {"U2_10", 'N', 12, 2}, {"U2_10V", 'N', 12, 2}, {"U2_11", 'N', 12, 2},  {"U2_11V", 'N', 12, 2},
    {"U2_12", 'N', 12, 2}, {"U2_12V", 'N', 12, 2}, {"U2_GES", 'N', 12, 2}, {"U2_GESV", 'N', 12, 2},
};

// The first value is the catalog number, not a position: it rises with gaps, so the row at index 0
// has number 6 and the row at index 6 has number 36. Find a row by comparing numbers, and insert
// new ones in ascending order. AfterRebuild::None stands on 41, 47 and 48 only; other tables
// without tags, such as 83 and 87, use Activate, so the value cannot be derived from an empty tag
// list. Fields and tags are paired by hand, so check that both come from the same table.
constexpr Entry kEntries[] = {
    {6, kBossvorgRequests, "bossvorg", kBossvorgFields, kBossvorgTags, AfterRebuild::Activate,
     false},
    {28, kFabuchRequests, "fabuch", kFabuchFields, kFabuchTags, AfterRebuild::Activate, false},
    {29, kGutbuchRequests, "gutbuch", kGutbuchFields, kGutbuchTags, AfterRebuild::Activate, false},
    {30, kKabuchRequests, "kabuch", kKabuchFields, kKabuchTags, AfterRebuild::Activate, false},
    {31, kKasseRequests, "kasse", kKasseFields, kKasseTags, AfterRebuild::Activate, false},
    {32, kKuvarRequests, "kuvar", kKuvarFields, kKuvarTags, AfterRebuild::Activate, false},
    {36, kRebuchRequests, "", kRebuchFields, kRebuchTags, AfterRebuild::Activate, false},
    {38, kKostenRequests, "kosten", kKostenFields, kKostenTags, AfterRebuild::Activate, false},
    {39, kProvktoRequests, "provkto", kProvktoFields, kProvktoTags, AfterRebuild::Activate, false},
    {41, kBankRequests, "bank", kBankFields, {}, AfterRebuild::None, false},
    {47, kKklogRequests, "kklog", kKklogFields, {}, AfterRebuild::None, false},
    {48, kBeihilfRequests, "beihilf", kBeihilfFields, {}, AfterRebuild::None, false},
    {83, kKarttempRequests, "karttemp", kKarttempFields, {}, AfterRebuild::Activate, false},
    {85, kSelektRequests, "selekt", kSelektFields, kSelektTags, AfterRebuild::Activate, false},
    {87, kListkopfRequests, "listkopf", kListkopfFields, {}, AfterRebuild::Activate, false},
    {91, kAufstatRequests, "aufstat", kAufstatFields, {}, AfterRebuild::Activate, false},
    {92, kWochstatRequests, "wochstat", kWochstatFields, {}, AfterRebuild::Activate, false},
    {93, kWochsumRequests, "wochsum", kWochsumFields, {}, AfterRebuild::Activate, false},
    {94, kVerkstatRequests, "verkstat", kVerkstatFields, {}, AfterRebuild::Activate, false},
    {95, kVordstatRequests, "vordstat", kVordstatFields, kVordstatTags, AfterRebuild::Activate,
     false},
    {96, kAlterstatRequests, "alterstat", kAlterstatFields, {}, AfterRebuild::Activate, false},
    {97, kHwstatRequests, "hwstat", kHwstatFields, {}, AfterRebuild::Activate, false},
    {98, kEnstatRequests, "enstat", kEnstatFields, {}, AfterRebuild::Activate, false},
};

}  // namespace

// Returns a view of the array, not a copy. The array is constant and lives as long as the program,
// so the span and the entries reached through it stay valid and may be kept. The tables above have
// internal linkage, which makes this function the only way to them from other source files; a
// table missing from kEntries cannot be reached.
std::span<const Entry> CashEntries() {
  return kEntries;
}

}  // namespace catalog

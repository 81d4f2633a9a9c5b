// Catalog entries of the settings, text and staff tables: the settings table (also kept in the two
// branch folders), variables, notes, help texts, grid columns, text modules, form settings, access
// entries, pictures, news, list layouts and the staff records.
//
// Data only, in catalog order: per table its request names, fields (name, type letter,
// width, decimals) and index tags (name, key expression, direction), each in the order
// in which the table defines them. Names and key expressions are written exactly as the
// tables use them, letter case included.
#include "catalog/entry.h"

namespace catalog {
namespace {

// 46: VARTEXT
constexpr std::string_view kVartextRequests[] = {"VARTEXT"};
// The width 10 of a memo is that of the reference kept in the record, not a limit on the text,
// which lies in the memo file.
constexpr FieldSpec kVartextFields[] = {
    {"VT_NOTIZ", 'M', 10, 0},
};

// 54: BAUSTEIN
constexpr std::string_view kBausteinRequests[] = {"BAUSTEIN"};
constexpr FieldSpec kBausteinFields[] = {
    {"INHALT", 'C', 40, 0},
    {"EINTRAG", 'M', 10, 0},
};
// The bare field without upper() keeps the stored letter case in the key, so a search must use the
// same spelling; kBmpTags folds its key instead.
constexpr TagSpec kBausteinTags[] = {
    {"BSINH", "INHALT", false},
};

// 55: TEXTBAU
constexpr std::string_view kTextbauRequests[] = {"TEXTBAU"};
// INHALT has 10 characters here but 40 in kBausteinFields, so a longer value from there does not
// fit.
constexpr FieldSpec kTextbauFields[] = {
    {"INHALT", 'C', 10, 0},
    {"ZEILE1", 'C', 90, 0},
    {"ZEILE2", 'C', 90, 0},
    {"ZEILE3", 'C', 90, 0},
};

// 56: FORMVAR
constexpr std::string_view kFormvarRequests[] = {"FORMVAR"};
constexpr FieldSpec kFormvarFields[] = {
    {"ZEILE", 'N', 2, 0},
    {"BEM", 'C', 20, 0},
};

// 57: TEXTVARI
constexpr std::string_view kTextvariRequests[] = {"TEXTVARI"};
// TEXTPFAD holds 30 characters here and 80 in kVardatFields. A number's width counts all its
// characters, so FORMBREIT ends at 999 and TASTPUFFER at 9999.
constexpr FieldSpec kTextvariFields[] = {
    {"TEXTPFAD", 'C', 30, 0}, {"FORMBREIT", 'N', 3, 0},  {"TASTPUFFER", 'N', 4, 0},
    {"TON", 'C', 1, 0},       {"EXT_DATEI", 'C', 30, 0},
};

// 58: ZUGRIFF
constexpr std::string_view kZugriffRequests[] = {"ZUGRIFF"};
// No tag covers PROG: a row is found by reading through the table, and this definition does not
// keep PROG unique.
constexpr FieldSpec kZugriffFields[] = {
    {"PROG", 'C', 20, 0},
    {"SESAM", 'C', 20, 0},
};

// 79: VARIABLE
constexpr std::string_view kVariableRequests[] = {"VARIABLE"};
// TYPE and KZN have the widths 2 and 4 that str() uses in TYPKZNC; widening one means changing the
// key expression as well. WERT1, width 10 with 3 decimals, ends at 999999.999, because the point
// counts too.
constexpr FieldSpec kVariableFields[] = {
    {"TYPE", 'N', 2, 0},     {"KZN", 'N', 4, 0},       {"KZC", 'C', 20, 0},
    {"BEZEICH", 'C', 90, 0}, {"BEZEICH2", 'C', 90, 0}, {"BEZEICH3", 'C', 90, 0},
    {"WERT1", 'N', 10, 3},   {"WERT2", 'N', 5, 0},     {"WERT3", 'N', 5, 0},
    {"WERT4", 'C', 20, 0},   {"WERT5", 'C', 3, 0},     {"WERT6", 'N', 5, 0},
    {"WERT7", 'C', 10, 0},   {"DATUM", 'D', 8, 0},     {"BAUSTEIN", 'M', 10, 0},
    {"LOG1", 'L', 1, 0},     {"GESPERRT", 'L', 1, 0},  {"KZC3", 'C', 6, 0},
    {"KZC4", 'C', 6, 0},     {"KZC6", 'C', 6, 0},
};
// The parts have fixed widths, 2 + 4 + 20 = 26 characters: type 5, kzn 12 and kzc AB give one
// blank and 5, two blanks and 12, then AB and 18 blanks. The left padding sorts 9 before 10.
// TagSpec compares keys character by character, so even the lower-case field names must stay as
// they are.
constexpr TagSpec kVariableTags[] = {
    {"TYPKZNC", "str(type,2)+str(kzn,4)+kzc", false},
};

// 80: VARDAT, VARDAT2, VARDAT3
constexpr std::string_view kVardatRequests[] = {"VARDAT", "VARDAT2", "VARDAT3"};
// The three request names share this list, so a change here reaches all of them, and also the
// branch copies of vardat.dbf, which PruefeDatei compares with the same definition. Widths cannot
// be guessed from a neighbour: EZTEXT1 and EZTEXT2 have 40 characters, EZTEXT3 and EZTEXT4 have
// 60, and RSFORM2 has no KOP field of its own. AOKALK, width 4 with 2 decimals, ends at 9.99.
constexpr FieldSpec kVardatFields[] = {
    {"VD_MW", 'N', 4, 1},       {"VD_MW2", 'N', 4, 1},      {"VD_RNR", 'N', 8, 0},
    {"VD_VORZ", 'C', 1, 0},     {"VD_UMS_S", 'N', 10, 0},   {"VD_STCK_S", 'N', 5, 0},
    {"VD_UMS_I", 'N', 10, 0},   {"VD_STCK_I", 'N', 5, 0},   {"FIRMA1", 'C', 30, 0},
    {"FIRMA2", 'C', 30, 0},     {"FIRMA3", 'C', 30, 0},     {"FIRMA4", 'C', 30, 0},
    {"ANWENDER", 'C', 20, 0},   {"VD_HWTEXTF", 'C', 58, 0}, {"VD_HWTEXTN", 'C', 58, 0},
    {"VD_HWL", 'C', 1, 0},      {"VD_CHEF", 'C', 1, 0},     {"VD_FASTXT1", 'C', 90, 0},
    {"VD_FASTXT2", 'C', 90, 0}, {"VD_KKNUM1", 'C', 8, 0},   {"VD_KKNUM2", 'N', 10, 0},
    {"VD_KDRGNUM", 'N', 8, 0},  {"VN_NUM", 'N', 8, 0},      {"ART_NUM", 'N', 7, 0},
    {"CLP_NUM", 'N', 5, 0},     {"HAW_NUM", 'N', 5, 0},     {"HAG_NUM", 'N', 5, 0},
    {"KASBESTAND", 'N', 9, 2},  {"VD_TON", 'C', 1, 0},      {"VD_ANRART", 'N', 1, 0},
    {"VD_FREMD", 'C', 6, 0},    {"VD_TRIF", 'C', 1, 0},     {"SCANPORT", 'N', 1, 0},
    {"COMPORT", 'N', 1, 0},     {"PREFIX", 'C', 10, 0},     {"VD_OST", 'C', 1, 0},
    {"APPROV", 'N', 1, 0},      {"APAB", 'N', 7, 2},        {"FESTBETR", 'C', 1, 0},
    {"ETEINF", 'C', 40, 0},     {"ETMEHR", 'C', 40, 0},     {"ETSUPER", 'C', 40, 0},
    {"KALKUSTEP", 'N', 2, 0},   {"BERDAT", 'C', 8, 0},      {"VDBESTELL", 'C', 1, 0},
    {"VDAUSWEIS", 'C', 1, 0},   {"VDRECHNEN", 'C', 1, 0},   {"BESTVORM", 'C', 1, 0},
    {"MAXWORK", 'N', 3, 0},     {"KASSEXIT", 'C', 1, 0},    {"HOCHBRECH", 'C', 1, 0},
    {"KANTREZ", 'C', 1, 0},     {"PASSKLAP", 'C', 1, 0},    {"NAHPD", 'C', 1, 0},
    {"WAEHRUNG", 'C', 3, 0},    {"BRAUFFORM", 'C', 40, 0},  {"BRAUFKOP", 'N', 2, 0},
    {"BRKVFORM", 'C', 40, 0},   {"BRKVKOP", 'N', 2, 0},     {"BRRECFORM", 'C', 40, 0},
    {"BRRECKOP", 'N', 2, 0},    {"BRBEIFORM", 'C', 40, 0},  {"BRBEIKOP", 'N', 2, 0},
    {"BRPOSFORM", 'C', 40, 0},  {"BRPOSKOP", 'N', 2, 0},    {"BRKOSTFORM", 'C', 40, 0},
    {"BRKOSTKOP", 'N', 2, 0},   {"BRBARFORM", 'C', 40, 0},  {"BRBARKOP", 'N', 2, 0},
    {"BRPASSFORM", 'C', 40, 0}, {"BRPASSKOP", 'N', 2, 0},   {"BRPAS2FORM", 'C', 40, 0},
    {"BRPAS2KOP", 'N', 2, 0},   {"BRPAS3FORM", 'C', 40, 0}, {"BRPAS3KOP", 'N', 2, 0},
    {"CLAUFFORM", 'C', 40, 0},  {"CLAUFKOP", 'N', 2, 0},    {"CLOKFORM", 'C', 40, 0},
    {"CLOKKOP", 'N', 2, 0},     {"CLRECFORM", 'C', 40, 0},  {"CLRECKOP", 'N', 2, 0},
    {"CLARECFORM", 'C', 40, 0}, {"CLARECKOP", 'N', 2, 0},   {"REPAUFFORM", 'C', 40, 0},
    {"REPAUFKOP", 'N', 2, 0},   {"REPREFORM", 'C', 40, 0},  {"REPREKOP", 'N', 2, 0},
    {"LSFORM", 'C', 40, 0},     {"LSKOP", 'N', 2, 0},       {"RSFORM", 'C', 40, 0},
    {"RSFORM2", 'C', 40, 0},    {"RSKOP", 'N', 2, 0},       {"BESTFORM", 'C', 40, 0},
    {"BESTKOP", 'N', 2, 0},     {"LEERDATUM", 'D', 8, 0},   {"ETIMAX", 'N', 3, 0},
    {"KDUMFRA", 'C', 1, 0},     {"MONITOR", 'N', 4, 0},     {"BEREFORM", 'C', 40, 0},
    {"BEREKOP", 'N', 2, 0},     {"BEREFORM2", 'C', 40, 0},  {"BEREKOP2", 'N', 2, 0},
    {"BEREFORM3", 'C', 40, 0},  {"BEREKOP3", 'N', 2, 0},    {"KGESAMT", 'N', 10, 2},
    {"KBETRAG", 'N', 10, 2},    {"KGEGEBEN", 'N', 10, 2},   {"KZURUECK", 'N', 10, 2},
    {"KNACHLASS", 'N', 10, 2},  {"TEXTPFAD", 'C', 80, 0},   {"DBPFAD", 'C', 80, 0},
    {"SBRPFAD", 'C', 80, 0},    {"TOWITOKO", 'L', 1, 0},    {"ETIKETT1", 'C', 40, 0},
    {"ETIKETT2", 'C', 40, 0},   {"ETIKETT3", 'C', 40, 0},   {"ESSPFAD", 'C', 80, 0},
    {"ESSOPTNR", 'C', 10, 0},   {"ESSFTLNR", 'N', 10, 0},   {"KASSCOM", 'N', 1, 0},
    {"ADSOPEN", 'L', 1, 0},     {"ED_OP1", 'C', 90, 0},     {"ED_OP2", 'C', 90, 0},
    {"ED_OP3", 'C', 90, 0},     {"ED_OP1_VK", 'N', 8, 2},   {"ED_OP2_VK", 'N', 8, 2},
    {"ED_OP3_VK", 'N', 8, 2},   {"TAGDAT", 'D', 8, 0},      {"CLABERFORM", 'C', 40, 0},
    {"CLABERKOP", 'N', 2, 0},   {"ERT_ANZ", 'C', 1, 0},     {"ERT_KOST", 'N', 8, 2},
    {"ERT_AUFW", 'N', 8, 2},    {"ERT_ERTR", 'N', 8, 2},    {"LAGERORT", 'C', 2, 0},
    {"ZFOTOPFAD", 'C', 80, 0},  {"RFOTOPFAD", 'C', 80, 0},  {"CLBILDPFAD", 'C', 80, 0},
    {"CLFILMPFAD", 'C', 80, 0}, {"STARTPFAD", 'C', 80, 0},  {"BEFUNDPFAD", 'C', 80, 0},
    {"BFOTOPFAD", 'C', 80, 0},  {"LCDSCHUB", 'L', 1, 0},    {"SEL_KKNR", 'C', 9, 0},
    {"SEL_ANREDE", 'C', 1, 0},  {"SEL_KEN", 'C', 3, 0},     {"SEL_CLART", 'C', 6, 0},
    {"SEL_ZUST", 'C', 4, 0},    {"SEL_BRIEF", 'C', 40, 0},  {"LASTSICH", 'D', 8, 0},
    {"SICHPFAD", 'C', 80, 0},   {"SICHPFAD2", 'C', 80, 0},  {"GERAETE", 'C', 1, 0},
    {"HP", 'C', 1, 0},          {"EM", 'C', 1, 0},          {"HOSTADR", 'C', 60, 0},
    {"MAILABS", 'C', 60, 0},    {"MAILNAME", 'C', 60, 0},   {"EMAILTYPE", 'N', 1, 0},
    {"HOSTUSER", 'C', 40, 0},   {"HOSTPASS", 'C', 40, 0},   {"POP3ADR", 'C', 40, 0},
    {"AUTHFILE", 'C', 80, 0},   {"KASSBAUD", 'N', 5, 0},    {"EZTEXT1", 'C', 40, 0},
    {"EZTEXT2", 'C', 40, 0},    {"USBSCHUB", 'L', 1, 0},    {"SERVFORM", 'C', 40, 0},
    {"SERVKOP", 'N', 2, 0},     {"SERVFORM2", 'C', 40, 0},  {"SERVKOP2", 'N', 2, 0},
    {"SERVFORM3", 'C', 40, 0},  {"SERVKOP3", 'N', 2, 0},    {"SERVFORM4", 'C', 40, 0},
    {"SERVKOP4", 'N', 2, 0},    {"SERVFORM5", 'C', 40, 0},  {"SERVKOP5", 'N', 2, 0},
    {"SERVFORM6", 'C', 40, 0},  {"SERVKOP6", 'N', 2, 0},    {"TEMPPFAD", 'C', 80, 0},
    {"LS1_RNR", 'N', 12, 0},    {"ABO_TAGE", 'N', 3, 0},    {"SIC_TAGE", 'N', 3, 0},
    {"CLTXTF", 'C', 80, 0},     {"CLTXTN", 'C', 80, 0},     {"MAPROVJN", 'C', 1, 0},
    {"EZTEXT3", 'C', 60, 0},    {"EZTEXT4", 'C', 60, 0},    {"CLA_DSORT", 'C', 1, 0},
    {"ABSENDER", 'C', 80, 0},   {"CODEWORT", 'C', 10, 0},   {"AOKZ", 'C', 1, 0},
    {"KALKKZ", 'C', 1, 0},      {"FIRMA", 'C', 60, 0},      {"STRASSE", 'C', 60, 0},
    {"ORT", 'C', 60, 0},        {"TELEFON", 'C', 40, 0},    {"TELEFAX", 'C', 40, 0},
    {"IKNR", 'C', 40, 0},       {"IKNR_A", 'C', 40, 0},     {"STNR", 'C', 40, 0},
    {"ABESTAND", 'N', 10, 2},   {"TJ_GRU1", 'C', 4, 0},     {"TJ_GRU2", 'C', 4, 0},
    {"TJ_GRU3", 'C', 4, 0},     {"TJ_GRU4", 'C', 4, 0},     {"TJ_GRU5", 'C', 4, 0},
    {"TJ_GRU6", 'C', 4, 0},     {"TJ_GRU7", 'C', 4, 0},     {"TJ_GRU8", 'C', 4, 0},
    {"TJ_GRU9", 'C', 4, 0},     {"TJ_GRU10", 'C', 4, 0},    {"TJ_GRU11", 'C', 4, 0},
    {"TJ_GRU12", 'C', 4, 0},    {"TJ_GRU13", 'C', 4, 0},    {"TJ_GRU14", 'C', 4, 0},
    {"TJ_GRU15", 'C', 4, 0},    {"TJ_GRU16", 'C', 4, 0},    {"TJ_GRU17", 'C', 4, 0},
    {"TJ_GRU18", 'C', 4, 0},    {"TJ_GRU19", 'C', 4, 0},    {"TJ_GRU20", 'C', 4, 0},
    {"CLI_NUM", 'N', 5, 0},     {"AOKALK", 'N', 4, 2},      {"VERSUEB", 'C', 1, 0},
    {"PROV_EUR", 'N', 5, 2},    {"PROV_WO", 'N', 2, 0},     {"PROV_PROZ", 'N', 5, 2},
    {"MARB_NOT1", 'C', 20, 0},  {"MARB_NOT2", 'C', 20, 0},  {"MARB_NOT3", 'C', 20, 0},
    {"MARB_NOT4", 'C', 20, 0},  {"MARB_NOT5", 'C', 20, 0},  {"MARB_NOT6", 'C', 20, 0},
    {"MARB_NOT7", 'C', 20, 0},  {"MARB_NOT8", 'C', 20, 0},  {"MARB_NOT9", 'C', 20, 0},
    {"RECHOHNE", 'C', 1, 0},    {"RAB_PROZ", 'N', 5, 2},    {"ABO_PROZ", 'N', 5, 2},
    {"ABO_PROZ2", 'N', 5, 2},   {"ABO_PROZ3", 'N', 5, 2},   {"BONANZ", 'C', 1, 0},
    {"FAWANZ", 'C', 1, 0},      {"WBEMAIL", 'C', 80, 0},    {"WBDATUM", 'D', 8, 0},
    {"WBZEIT", 'C', 2, 0},      {"FORMTEXT1", 'C', 60, 0},  {"DOKUPFAD", 'C', 80, 0},
    {"KASSCH1", 'C', 1, 0},     {"KASSCH2", 'C', 3, 0},     {"BEZSCH1", 'C', 1, 0},
    {"KBEMAIL", 'C', 80, 0},    {"KRINFO1", 'C', 1, 0},     {"KRINFO2", 'C', 1, 0},
    {"KRINFO3", 'C', 1, 0},     {"OPTIK1", 'C', 1, 0},      {"RATEMON", 'N', 2, 0},
    {"PE_WERT", 'N', 5, 2},     {"PE_PROZ", 'N', 5, 2},     {"PE_EURO", 'N', 5, 2},
    {"PG_WERT", 'N', 5, 2},     {"PG_PROZ", 'N', 5, 2},     {"PG_EURO", 'N', 5, 2},
    {"ZAHLBED", 'C', 90, 0},    {"BRIEFNAME", 'C', 120, 0}, {"PUNKTE", 'N', 4, 0},
    {"VL_HPPAGE", 'C', 120, 0}, {"ABO", 'C', 2, 0},         {"CHECKDAT", 'D', 8, 0},
    {"PERS_JAHR", 'N', 4, 0},   {"PERS_SAMS", 'C', 1, 0},   {"BONNR", 'N', 8, 0},
    {"UPDATUM", 'D', 8, 0},     {"SCHBRGEB", 'N', 8, 2},    {"DUANREDE", 'C', 1, 0},
    {"MAILPROG", 'C', 120, 0},  {"MAILPFAD", 'C', 120, 0},  {"RETINALYZE", 'C', 1, 0},
    {"CBRELI", 'C', 1, 0},      {"KASABDATUM", 'D', 8, 0},  {"ZAEHLLI", 'C', 1, 0},
    {"GLASBEZ", 'C', 1, 0},     {"BV_BRSTK", 'N', 7, 0},    {"BV_BREUR", 'N', 8, 2},
    {"ALTKBANZ", 'C', 1, 0},    {"SCHUBPAR", 'C', 80, 0},   {"ZUSATZJN", 'C', 1, 0},
    {"BONUSJN", 'C', 1, 0},     {"MEHRBRJN", 'C', 1, 0},    {"NEUNNEUN", 'C', 120, 0},
    {"BONUSSTART", 'C', 1, 0},  {"LSBRKANZJN", 'C', 1, 0},  {"KASSENPFAD", 'C', 80, 0},
    {"ETUIPREIS", 'N', 8, 2},   {"IBAN", 'C', 30, 0},       {"BIC", 'C', 20, 0},
    {"ABSTEL", 'C', 20, 0},     {"ABSZU", 'C', 20, 0},
};

// 81: HILFE
constexpr std::string_view kHilfeRequests[] = {"HILFE"};
// CODE is 10 wide, the length str() returns when no width is passed, so the keys below hold the
// complete number.
constexpr FieldSpec kHilfeFields[] = {
    {"HI_NAME", 'C', 40, 0},
    {"HI_TEXT", 'M', 10, 0},
    {"CODE", 'N', 10, 0},
    {"VAR", 'C', 20, 0},
};
// The first key is the code right-aligned to 10 characters plus the 20 of VAR: code 42 with VAR
// NAME gives 8 blanks, 42, NAME and 16 blanks. The second key equals its first 10 characters and
// serves a search by code alone.
constexpr TagSpec kHilfeTags[] = {
    {"HILFE", "str(CODE)+VAR", false},
    {"CODE", "str(CODE)", false},
};

// 82: GRIDCOL
constexpr std::string_view kGridcolRequests[] = {"GRIDCOL"};
constexpr FieldSpec kGridcolFields[] = {
    {"USERNAME", 'C', 50, 0},
    {"FORMNAME", 'C', 50, 0},
    {"GRIDNAME", 'C', 50, 0},
    {"COLS2HIDE", 'C', 100, 0},
};
// Each part keeps its full 50 characters, so the key has 150 and the parts cannot run together:
// user AB with form C differs from user A with form BC. A search value needs the same padding and
// must be upper-cased.
constexpr TagSpec kGridcolTags[] = {
    {"cols2hide", "upper(USERNAME)+upper(FORMNAME)+upper(GRIDNAME)", false},
};

// 102: FORMZEIL
constexpr std::string_view kFormzeilRequests[] = {"FORMZEIL"};
// Sixteen fields of 90 characters and six with 145 together make a record of 1 + 1440 + 145 = 1586
// bytes, deletion mark included. UEKONTO is text, so leading zeros survive.
constexpr FieldSpec kFormzeilFields[] = {
    {"BANK0", 'C', 90, 0},   {"BANK1", 'C', 90, 0},  {"BANK2", 'C', 90, 0},
    {"BANK3", 'C', 90, 0},   {"BANK4", 'C', 90, 0},  {"BANK5", 'C', 90, 0},
    {"BANKK0", 'C', 90, 0},  {"BANKK1", 'C', 90, 0}, {"BANKK2", 'C', 90, 0},
    {"BANKK3", 'C', 90, 0},  {"BANKK4", 'C', 90, 0}, {"BANKK5", 'C', 90, 0},
    {"W1", 'C', 90, 0},      {"W2", 'C', 90, 0},     {"RT1", 'C', 90, 0},
    {"RT2", 'C', 90, 0},     {"UEBER", 'N', 10, 0},  {"UEKONTO", 'C', 10, 0},
    {"UEFIRMA", 'C', 25, 0}, {"UEORT", 'C', 38, 0},  {"UEADRES", 'C', 52, 0},
    {"DISTANZ", 'N', 10, 0},
};

// 103: BMP
constexpr std::string_view kBmpRequests[] = {"BMP"};
constexpr FieldSpec kBmpFields[] = {
    {"NUMMER", 'N', 10, 0},
    {"ZCODE", 'C', 10, 0},
    {"BMP", 'M', 10, 0},
};
// The tag is named CODE but is built from the field ZCODE. upper() gives ab1 and AB1 the same key,
// so a search value must be upper-cased first.
constexpr TagSpec kBmpTags[] = {
    {"CODE", "upper(ZCODE)", false},
};

// 106: NEWS
constexpr std::string_view kNewsRequests[] = {"NEWS"};
// With a memo as the only field there is nothing to sort by, so the rows have just their record
// order.
constexpr FieldSpec kNewsFields[] = {
    {"TEXT", 'M', 10, 0},
};

// 112: TABELLEN
constexpr std::string_view kTabellenRequests[] = {"TABELLEN"};
// TAB_NR and SPA_LFD have the widths 4 and 3 that the str() calls of the tags repeat; change them
// together.
constexpr FieldSpec kTabellenFields[] = {
    {"TAB_NR", 'N', 4, 0},  {"FELD_NA", 'C', 20, 0}, {"SPA_BR", 'N', 4, 0},
    {"SPA_LFD", 'N', 3, 0}, {"SPA_BEZ", 'C', 40, 0}, {"SPA_VIS", 'L', 1, 0},
    {"SPA_JA", 'C', 1, 0},  {"SPA_AEND", 'C', 1, 0},
};
// All three keys start with the table number in 4 characters, so each keeps the rows of one table
// together; nrfeld then sorts by feld_na, in its stored letter case, and nummer2 by spa_lfd. Table
// 12 with spa_lfd 3 gives two blanks, 12, two blanks and 3.
constexpr TagSpec kTabellenTags[] = {
    {"nummer", "str(tab_nr,4)", false},
    {"nrfeld", "str(tab_nr,4)+feld_na", false},
    {"nummer2", "str(tab_nr,4)+str(spa_lfd,3)", false},
};

// 113: PERSDAT
constexpr std::string_view kPersdatRequests[] = {"PERSDAT"};
// PNR, three characters of text, is the field that returns in the URLAUB, PERSMONAT and PERSZEIT
// tables; the number PERSNR stands only here. WOCHE, width 5 with 2 decimals, ends at 99.99, MONAT
// at 999.99. Names such as GEBUTRSTAG are part of the structure and must stay as spelled.
constexpr FieldSpec kPersdatFields[] = {
    {"PERSNR", 'N', 10, 0},    {"PNR", 'C', 3, 0},        {"SORT", 'C', 20, 0},
    {"NAME1", 'C', 61, 0},     {"NAME2", 'C', 61, 0},     {"NAME3", 'C', 61, 0},
    {"STR", 'C', 61, 0},       {"PLZ", 'C', 9, 0},        {"ORT", 'C', 54, 0},
    {"PPLZ", 'C', 9, 0},       {"POFA", 'C', 10, 0},      {"LAND", 'C', 3, 0},
    {"TEL", 'C', 20, 0},       {"FAX", 'C', 20, 0},       {"MAILBOX", 'C', 120, 0},
    {"BEM", 'M', 10, 0},       {"HOMEPAGE", 'C', 40, 0},  {"ANGELEGT", 'D', 8, 0},
    {"GEAENDERT", 'D', 8, 0},  {"GEBUTRSTAG", 'D', 8, 0}, {"BEGINN", 'D', 8, 0},
    {"MO", 'N', 5, 2},         {"DI", 'N', 5, 2},         {"MI", 'N', 5, 2},
    {"DO", 'N', 5, 2},         {"FR", 'N', 5, 2},         {"SA", 'N', 5, 2},
    {"SO", 'N', 5, 2},         {"WOCHE", 'N', 5, 2},      {"MONAT", 'N', 6, 2},
    {"U_TAGE", 'N', 5, 1},     {"U_VREST", 'N', 5, 1},    {"U_GES", 'N', 5, 1},
    {"U_URL", 'N', 5, 1},      {"U_REST", 'N', 5, 1},     {"U_KRANK", 'N', 5, 1},
    {"U_SOND", 'N', 5, 1},     {"U_AUSGL", 'N', 5, 1},    {"U_PLUS", 'N', 5, 1},
    {"U_PLUSREST", 'N', 5, 1}, {"STATUS", 'C', 3, 0},     {"KW", 'C', 20, 0},
};
// str() right-aligns PERSNR to its full width, so 7 sorts before 12. The other two keys fold
// letter case, and a caller must upper-case the value it searches for.
constexpr TagSpec kPersdatTags[] = {
    {"persnr", "str(PERSNR,10)", false},
    {"pesonr", "upper(PNR)", false},
    {"pesort", "upper(SORT)", false},
};

// 114: URLAUB
constexpr std::string_view kUrlaubRequests[] = {"URLAUB"};
// TAGE has one decimal, so half days can be stored. SORT is as wide as in kPersdatFields.
constexpr FieldSpec kUrlaubFields[] = {
    {"PNR", 'C', 3, 0}, {"SORT", 'C', 20, 0},   {"VON", 'D', 8, 0},
    {"BIS", 'D', 8, 0}, {"TAGE", 'N', 5, 1},    {"TEXT", 'C', 60, 0},
    {"KZ", 'C', 1, 0},  {"KZTEXT", 'C', 40, 0}, {"BU", 'C', 1, 0},
};
// dtos() writes a date as eight digits, year first, so text order is date order. Descending puts
// the latest VON first within one PNR, but the PNRs run backwards too. A PNR shorter than 3
// characters keeps its blanks before the date, so the key always has 11.
constexpr TagSpec kUrlaubTags[] = {
    {"PNR", "upper(PNR+dtos(VON))", true},
    {"VON", "dtos(VON)", true},
};

// 115: PERSMONAT
constexpr std::string_view kPersmonatRequests[] = {"PERSMONAT"};
// SORT has 15 characters here against 20 in kPersdatFields, so a longer value from there does not
// fit. MONJAHR is text, not a date.
constexpr FieldSpec kPersmonatFields[] = {
    {"PNR", 'C', 3, 0},        {"SORT", 'C', 15, 0},    {"MONJAHR", 'C', 7, 0},
    {"URLAUBVOR", 'N', 5, 1},  {"URLAUB", 'N', 5, 1},   {"URLAUBTAGE", 'N', 5, 1},
    {"URLAUBREST", 'N', 5, 1}, {"UEBALT", 'N', 6, 2},   {"GESSTD", 'N', 6, 2},
    {"NORMSTD", 'N', 6, 2},    {"UEBNEU", 'N', 6, 2},   {"KRANKALT", 'N', 5, 1},
    {"KRANK", 'N', 5, 1},      {"KRANKNEU", 'N', 5, 1}, {"U_SOND", 'N', 5, 1},
    {"U_AUSGL", 'N', 5, 1},    {"U_PLUS", 'N', 5, 1},   {"U_PLUSREST", 'N', 5, 1},
};
// The key sorts as text. The months of one PNR therefore run from latest to earliest only if
// MONJAHR starts with the year, which whoever fills the field decides.
constexpr TagSpec kPersmonatTags[] = {
    {"PNR", "upper(PNR+MONJAHR)", true},
};

// 116: PERSZEIT
constexpr std::string_view kPerszeitRequests[] = {"PERSZEIT"};
// PCZEIT, KOMMEN, GEHEN and the PAUSE fields are five-character texts and must be converted before
// reckoning with them. MINUTEN is 4 wide, so the 1440 minutes of a whole day fit. URLAUB is a
// single digit here but has a decimal in kPersmonatFields.
constexpr FieldSpec kPerszeitFields[] = {
    {"PNR", 'C', 3, 0},      {"SORT", 'C', 15, 0},    {"DATUM", 'D', 8, 0},
    {"PCZEIT", 'C', 5, 0},   {"PCZEITG", 'C', 5, 0},  {"KOMMEN", 'C', 5, 0},
    {"GEHEN", 'C', 5, 0},    {"STUNDEN", 'N', 2, 0},  {"MINUTEN", 'N', 4, 0},
    {"PAUSEVON", 'C', 5, 0}, {"PAUSEBIS", 'C', 5, 0}, {"KOMPLETT", 'C', 1, 0},
    {"GESSTD", 'N', 6, 2},   {"KU_KZ", 'C', 1, 0},    {"NORMSTD", 'N', 6, 2},
    {"UEBSTD", 'N', 6, 2},   {"URLAUB", 'N', 1, 0},   {"CTAG", 'C', 2, 0},
};
// PNR and PNR3 share one key and differ only in direction, so a change to one key belongs in both.
// PNR2 puts the date first and so gathers all rows of a day; PNRK groups the rows of one PNR by
// KOMPLETT.
constexpr TagSpec kPerszeitTags[] = {
    {"PNR", "upper(PNR+dtos(DATUM))", true},
    {"PNRK", "upper(PNR+KOMPLETT)", false},
    {"PNR2", "upper(dtos(DATUM)+PNR)", true},
    {"PNR3", "upper(PNR+dtos(DATUM))", false},
};

// 117: FEIERTAG
constexpr std::string_view kFeiertagRequests[] = {"FEIERTAG"};
constexpr FieldSpec kFeiertagFields[] = {
    {"DAT", 'D', 8, 0},
    {"TEXT", 'C', 40, 0},
};
// A search needs the eight-digit text from dtos(), not a date value. An empty DAT gives eight
// blanks and sorts ahead of the filled ones.
constexpr TagSpec kFeiertagTags[] = {
    {"DAT", "dtos(DAT)", false},
};

// The number is the position in the whole catalog, not in this array, so it rises with gaps; a new
// row goes where its number belongs. Request names are upper case because FindEntry compares them
// exactly with an upper-cased name. Rows with {} have no tags and use AfterRebuild::None; rows
// with tags name one of the other two actions. VARDAT alone has an empty stem, so that each of its
// request names leads to its own file, and alone sets branch_step.
constexpr Entry kEntries[] = {
    {46, kVartextRequests, "vartext", kVartextFields, {}, AfterRebuild::None, false},
    {54, kBausteinRequests, "baustein", kBausteinFields, kBausteinTags, AfterRebuild::Activate,
     false},
    {55, kTextbauRequests, "textbau", kTextbauFields, {}, AfterRebuild::None, false},
    {56, kFormvarRequests, "formvar", kFormvarFields, {}, AfterRebuild::None, false},
    {57, kTextvariRequests, "textvari", kTextvariFields, {}, AfterRebuild::None, false},
    {58, kZugriffRequests, "zugriff", kZugriffFields, {}, AfterRebuild::None, false},
    {79, kVariableRequests, "variable", kVariableFields, kVariableTags, AfterRebuild::Activate,
     false},
    {80, kVardatRequests, "", kVardatFields, {}, AfterRebuild::None, true},
    {81, kHilfeRequests, "hilfe", kHilfeFields, kHilfeTags, AfterRebuild::Activate, false},
    {82, kGridcolRequests, "gridcol", kGridcolFields, kGridcolTags, AfterRebuild::Activate, false},
    {102, kFormzeilRequests, "formzeil", kFormzeilFields, {}, AfterRebuild::None, false},
    {103, kBmpRequests, "bmp", kBmpFields, kBmpTags, AfterRebuild::ReopenShared, false},
    {106, kNewsRequests, "news", kNewsFields, {}, AfterRebuild::None, false},
    {112, kTabellenRequests, "tabellen", kTabellenFields, kTabellenTags, AfterRebuild::ReopenShared,
     false},
    {113, kPersdatRequests, "persdat", kPersdatFields, kPersdatTags, AfterRebuild::ReopenShared,
     false},
    {114, kUrlaubRequests, "urlaub", kUrlaubFields, kUrlaubTags, AfterRebuild::ReopenShared, false},
    {115, kPersmonatRequests, "persmonat", kPersmonatFields, kPersmonatTags,
     AfterRebuild::ReopenShared, false},
    {116, kPerszeitRequests, "perszeit", kPerszeitFields, kPerszeitTags, AfterRebuild::ReopenShared,
     false},
    {117, kFeiertagRequests, "feiertag", kFeiertagFields, kFeiertagTags, AfterRebuild::ReopenShared,
     false},
};

}  // namespace

// The array has internal linkage, so this function is the way to reach it from outside. The span
// takes its length from the array and owns nothing; it stays valid because the data is static.
std::span<const Entry> SettingsEntries() {
  return kEntries;
}

}  // namespace catalog

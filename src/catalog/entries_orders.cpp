// Catalog entries of the order, invoice and repair tables: the spectacle and contact-lens order
// card files with their invoices, positions, print work tables, glass orders for data transfer,
// repairs, delivery notes, and the care product and lens tables.
//
// Data only, in catalog order: per table its request names, fields (name, type letter,
// width, decimals) and index tags (name, key expression, direction), each in the order
// in which the table defines them. Names and key expressions are written exactly as the
// tables use them, letter case included.
#include "catalog/entry.h"

namespace catalog {
namespace {

// 11: BRKARTEI
constexpr std::string_view kBrkarteiRequests[] = {"BRKARTEI"};
// Widths follow the xBase layout, where the decimal point and a minus sign count as characters: N
// 7,2 holds up to 9999.99 and down to -999.99, N 4,2 only up to 9.99. VL_AUFNR with N 20,4 leaves
// fifteen digits before the point, so its nineteen digits exceed what a double holds exactly. The
// ten of an M field is the size of the reference to the memo, not a limit on the text. VNNR and
// KANR are five wide because the index keys format them with str(...,5); widening one without the
// other would turn larger numbers into asterisks in the key.
constexpr FieldSpec kBrkarteiFields[] = {
    {"VNNR", 'N', 5, 0},        {"KANR", 'N', 5, 0},         {"VL_RECHNEN", 'C', 1, 0},
    {"VL_AUFNR", 'N', 20, 4},   {"VL_AUFDAT", 'D', 8, 0},    {"VL_TERMIN", 'D', 8, 0},
    {"VL_FCO", 'C', 1, 0},      {"VL_NCO", 'C', 1, 0},       {"VL_FET", 'C', 3, 0},
    {"VL_NET", 'C', 3, 0},      {"VL_FTYP", 'C', 3, 0},      {"VL_NTYP", 'C', 3, 0},
    {"VL_GART", 'C', 3, 0},     {"VL_FF", 'N', 8, 0},        {"VL_FNR", 'N', 4, 0},
    {"VL_NF", 'N', 8, 0},       {"VL_NNR", 'N', 4, 0},       {"VL_FFA", 'C', 4, 0},
    {"VL_FMOD", 'C', 12, 0},    {"VL_FMARKE", 'C', 12, 0},   {"VL_FGR", 'C', 5, 0},
    {"VL_FVK", 'N', 7, 2},      {"VL_NFA", 'C', 4, 0},       {"VL_NMOD", 'C', 12, 0},
    {"VL_NMARKE", 'C', 12, 0},  {"VL_NGR", 'C', 5, 0},       {"VL_NVK", 'N', 7, 2},
    {"VL_VERK", 'C', 4, 0},     {"VL_SO", 'C', 3, 0},        {"VL_RGRF", 'N', 7, 2},
    {"VL_RGLF", 'N', 7, 2},     {"VL_RGRN", 'N', 7, 2},      {"VL_RGLN", 'N', 7, 2},
    {"VL_RGRR", 'N', 7, 2},     {"VL_RGRRT", 'C', 90, 0},    {"VL_RGRK", 'N', 7, 2},
    {"VL_RGRKT", 'C', 90, 0},   {"VL_KKA", 'N', 7, 2},       {"VL_KKA2", 'N', 7, 2},
    {"VL_KET", 'N', 7, 2},      {"VL_KPORT", 'N', 7, 2},     {"VL_KPORT2", 'N', 7, 2},
    {"VL_REST", 'C', 12, 0},    {"VL_KANZ", 'N', 7, 2},      {"VL_GF", 'C', 95, 0},
    {"VL_GF2", 'C', 95, 0},     {"VL_GN", 'C', 95, 0},       {"VL_GFEK", 'N', 7, 2},
    {"VL_GNEK", 'N', 7, 2},     {"VL_SFR", 'C', 6, 0},       {"VL_SFL", 'C', 6, 0},
    {"VL_SNR", 'C', 6, 0},      {"VL_SNL", 'C', 6, 0},       {"VL_CFR", 'C', 5, 0},
    {"VL_CFL", 'C', 5, 0},      {"VL_CNR", 'C', 5, 0},       {"VL_CNL", 'C', 5, 0},
    {"VL_AFR", 'C', 3, 0},      {"VL_AFR2", 'C', 3, 0},      {"VL_AFL", 'C', 3, 0},
    {"VL_AFL2", 'C', 3, 0},     {"VL_ANR", 'C', 3, 0},       {"VL_ANR2", 'C', 3, 0},
    {"VL_ANL", 'C', 3, 0},      {"VL_ANL2", 'C', 3, 0},      {"VL_PRFR", 'C', 4, 0},
    {"VL_PRFL", 'C', 4, 0},     {"VL_PRNR", 'C', 4, 0},      {"VL_PRNL", 'C', 4, 0},
    {"VL_VFR", 'N', 5, 2},      {"VL_VFL", 'N', 5, 2},       {"VL_VNR", 'N', 5, 2},
    {"VL_VNL", 'N', 5, 2},      {"VL_PDFR", 'N', 4, 1},      {"VL_PDFL", 'N', 4, 1},
    {"VL_NFR", 'N', 4, 1},      {"VL_NFL", 'N', 4, 1},       {"VL_ZUST", 'C', 4, 0},
    {"VL_AUSWEIS", 'C', 1, 0},  {"VL_ADD", 'N', 4, 2},       {"VL_ADD2", 'N', 4, 2},
    {"VL_TEXT", 'M', 10, 0},    {"VL_REZ", 'C', 5, 0},       {"VL_RECHNR", 'N', 8, 0},
    {"VL_RECHDAT", 'D', 8, 0},  {"VL_FCOL", 'C', 7, 0},      {"VL_NCOL", 'C', 7, 0},
    {"VL_FNAM", 'C', 4, 0},     {"VL_NNAM", 'C', 4, 0},      {"VL_PRFR2", 'C', 4, 0},
    {"VL_PRFL2", 'C', 4, 0},    {"VL_PRNR2", 'C', 4, 0},     {"VL_PRNL2", 'C', 4, 0},
    {"VL_AFR3", 'C', 3, 0},     {"VL_AFL3", 'C', 3, 0},      {"VL_ANR3", 'C', 3, 0},
    {"VL_ANL3", 'C', 3, 0},     {"VL_ZAHLUNG", 'C', 15, 0},  {"VL_NACHLASS", 'C', 15, 0},
    {"VL_ZAHLDAT", 'D', 8, 0},  {"VL_TEILDAT", 'D', 8, 0},   {"VL_KAPOS", 'C', 60, 0},
    {"VL_KAPOS01", 'C', 13, 0}, {"VL_KAPOS02", 'C', 13, 0},  {"VL_KAPOS03", 'C', 13, 0},
    {"VL_KAPOS04", 'C', 13, 0}, {"VL_KAPOS05", 'C', 13, 0},  {"VL_KAPOS06", 'C', 13, 0},
    {"VL_KAPOS07", 'C', 13, 0}, {"VL_KAPOS08", 'C', 13, 0},  {"VL_KAPOS09", 'C', 13, 0},
    {"VL_KAPOS10", 'C', 13, 0}, {"VL_KAPOS11", 'C', 13, 0},  {"VL_KAPOS12", 'C', 13, 0},
    {"VL_KAPOS13", 'C', 13, 0}, {"VL_KAPOS14", 'C', 13, 0},  {"VL_KAPOS15", 'C', 13, 0},
    {"VL_POS1DM", 'N', 7, 2},   {"VL_POS2DM", 'N', 7, 2},    {"VL_BESTELL", 'C', 1, 0},
    {"VL_PDNR", 'N', 4, 1},     {"VL_PDNL", 'N', 4, 1},      {"ABRECHNUM", 'C', 15, 0},
    {"ABRECHDAT", 'D', 8, 0},   {"VERGUETUNG", 'C', 40, 0},  {"VERGUETF", 'C', 40, 0},
    {"AUFSTAND", 'C', 24, 0},   {"AUFSTWER", 'C', 4, 0},     {"AUFSTDAT", 'D', 8, 0},
    {"AUFSTZEI", 'C', 5, 0},    {"VERGUETN", 'C', 40, 0},    {"APNR", 'N', 5, 0},
    {"STATISTIK", 'C', 1, 0},   {"UP_GESAMT", 'N', 8, 2},    {"UP_BETRAG", 'N', 8, 2},
    {"UP_NACHLASS", 'N', 8, 2}, {"UP_SUMME", 'N', 8, 2},     {"UP_ZABETR", 'N', 8, 2},
    {"UP_OFFEN", 'N', 8, 2},    {"UP_FASS", 'N', 8, 2},      {"UP_GLAS", 'N', 8, 2},
    {"BRVERS", 'C', 1, 0},      {"BAPBRILLE", 'C', 1, 0},    {"SONBRILLE", 'C', 1, 0},
    {"AKTION", 'C', 1, 0},      {"UP_NAMVNA", 'C', 40, 0},   {"UP_VNANAM", 'C', 40, 0},
    {"UP_TELEFON", 'C', 20, 0}, {"UP_RESTTAGE", 'N', 4, 0},  {"UP_KVTXT1", 'C', 90, 0},
    {"UP_KVTXT2", 'C', 90, 0},  {"UP_KVTXT3", 'C', 90, 0},   {"B_TYP", 'C', 3, 0},
    {"B_MAT", 'C', 1, 0},       {"B_BEZ", 'C', 25, 0},       {"B_EDV", 'C', 6, 0},
    {"B_RDM", 'C', 4, 0},       {"B_LDM", 'C', 4, 0},        {"B_AUSGL", 'C', 1, 0},
    {"B_FARBNAM", 'C', 25, 0},  {"B_FARBEDV", 'C', 3, 0},    {"B_ABSORBV", 'C', 2, 0},
    {"B_ABSORBB", 'C', 2, 0},   {"B_VERGNAM", 'C', 25, 0},   {"B_VERGEDV", 'C', 6, 0},
    {"UP_BRIEFAW", 'C', 40, 0}, {"EK_RGRF", 'N', 7, 2},      {"EK_RGLF", 'N', 7, 2},
    {"EK_RGRN", 'N', 7, 2},     {"EK_RGLN", 'N', 7, 2},      {"EK_FVK", 'N', 7, 2},
    {"EK_NVK", 'N', 7, 2},      {"VERS_AB", 'D', 8, 0},      {"GB_DD", 'C', 1, 0},
    {"GB_IT", 'C', 1, 0},       {"GB_LA", 'C', 1, 0},        {"GB_MATT", 'C', 1, 0},
    {"GB_HA", 'C', 1, 0},       {"GB_AUSGL", 'C', 1, 0},     {"GB_TERM", 'C', 2, 0},
    {"GB_RD", 'C', 4, 0},       {"GB_FD", 'C', 4, 0},        {"GB_BEM", 'C', 40, 0},
    {"GB_DEZ", 'C', 10, 0},     {"GB_AUSF", 'C', 3, 0},      {"GB_ZCODE", 'C', 6, 0},
    {"GB_AUSWAHL", 'N', 1, 0},  {"MAPROV", 'C', 1, 0},       {"VL_ZMERK", 'C', 10, 0},
    {"VL_VRL", 'N', 5, 2},      {"OFFEN", 'C', 1, 0},        {"F_REDUZIERT", 'C', 1, 0},
    {"N_REDUZIERT", 'C', 1, 0}, {"VN_KA", 'C', 11, 0},       {"VERKNAM", 'C', 40, 0},
    {"UHRZEIT", 'C', 10, 0},    {"REKLAFAS", 'C', 1, 0},     {"PROV_BETR", 'N', 8, 2},
    {"PROV_ZWEIT", 'N', 8, 2},  {"ZUTEXT1", 'C', 90, 0},     {"ZUTEXT2", 'C', 90, 0},
    {"ETEXTF", 'C', 90, 0},     {"ETEXTN", 'C', 90, 0},      {"FERNE1", 'C', 90, 0},
    {"FERNE2", 'C', 90, 0},     {"NAEHE1", 'C', 90, 0},      {"NAEHE2", 'C', 90, 0},
    {"FINANZ", 'C', 2, 0},      {"INDFINANZ", 'N', 2, 0},    {"FINANZ_BETR", 'N', 8, 2},
    {"NETTO_BETR", 'N', 8, 2},  {"NETTO", 'N', 10, 2},       {"MWST", 'N', 10, 2},
    {"ENDZEIL5", 'C', 90, 0},   {"SOBRILLEF", 'C', 1, 0},    {"SOBRILLEN", 'C', 1, 0},
    {"ED_OP1", 'C', 90, 0},     {"ED_OP2", 'C', 90, 0},      {"ED_OP3", 'C', 90, 0},
    {"ED_OP1_VK", 'N', 8, 2},   {"ED_OP2_VK", 'N', 8, 2},    {"ED_OP3_VK", 'N', 8, 2},
    {"ZFOTOPFAD", 'C', 80, 0},  {"RFOTOPFAD", 'C', 80, 0},   {"LS_NR", 'C', 20, 0},
    {"DEGR", 'N', 4, 2},        {"DEGL", 'N', 4, 2},         {"DEGNR", 'N', 4, 2},
    {"DEGNL", 'N', 4, 2},       {"UP_ZABETR2", 'N', 8, 2},   {"KLASSE", 'C', 1, 0},
    {"VL_RGRFOrg", 'N', 7, 2},  {"VL_RGLFOrg", 'N', 7, 2},   {"VL_RGRNOrg", 'N', 7, 2},
    {"VL_RGLNOrg", 'N', 7, 2},  {"BILD_CM", 'N', 3, 0},      {"TAST_CM", 'N', 3, 0},
    {"BRECHIND_F", 'N', 5, 3},  {"BRECHIND_N", 'N', 5, 3},   {"VL_HSAR", 'C', 20, 0},
    {"VL_HSAL", 'C', 10, 0},    {"VL_NHSAR", 'C', 20, 0},    {"VL_NHSAL", 'C', 10, 0},
    {"VERS_JAHRE", 'C', 1, 0},  {"INDDAT1", 'D', 8, 0},      {"INDDAT2", 'D', 8, 0},
    {"GESAMTZAHL", 'N', 10, 2}, {"FINANZ_RATE", 'N', 10, 2}, {"GESUMSATZ", 'N', 10, 2},
    {"SCHUTZBR", 'N', 10, 2},   {"SCHUTZDAT", 'D', 8, 0},    {"BONVERSDAT", 'D', 8, 0},
    {"BONVERSJN", 'C', 1, 0},   {"SCHBRIJN", 'C', 1, 0},     {"SUM_MKF", 'N', 7, 2},
    {"CBRECHTS", 'C', 1, 0},    {"CBLINKS", 'C', 1, 0},      {"VL_NRY", 'N', 4, 1},
    {"VL_NLY", 'N', 4, 1},      {"MEHRBR", 'C', 1, 0},       {"NEUNNEUN", 'C', 120, 0},
    {"VL_FBW", 'N', 2, 0},      {"VL_NBW", 'N', 2, 0},       {"VL_FYR", 'N', 4, 1},
    {"VL_FYL", 'N', 4, 1},      {"XFINR", 'N', 4, 1},        {"XFINL", 'N', 4, 1},
    {"XNINR", 'N', 4, 1},       {"XNINL", 'N', 4, 1},        {"XNR", 'N', 4, 1},
    {"XNL", 'N', 4, 1},         {"YNR", 'N', 4, 1},          {"YNL", 'N', 4, 1},
    {"AKTION_BEM", 'C', 20, 0}, {"UDI_NR", 'C', 20, 0},      {"STORNOJN", 'C', 1, 0},
    {"STORNODAT", 'D', 8, 0},   {"VL_RGRF_F", 'N', 7, 2},    {"VL_RGLF_F", 'N', 7, 2},
    {"VL_RGRN_F", 'N', 7, 2},   {"VL_RGLN_F", 'N', 7, 2},
};
// Lookups must build the search key exactly as the expression does. str pads on the left, so VNNR
// 42 with KANR 3 gives "   42    3" under BRVKNR; without the fixed width, 42 with 3 and 4 with 23
// would both read 423. dtos yields year, month, day, so 5 March 2024 becomes "20240305" and text
// order equals date order, while an empty date becomes eight blanks and sorts first. In the
// combined keys the text keeps its full field width: BRTERM has 24 characters of AUFSTAND before
// the date. BRVNKA has no upper, so its search value must match in letter case.
constexpr TagSpec kBrkarteiTags[] = {
    {"BRKDNR", "str(VNNR,5)", false},
    {"BRBEST", "upper(VL_BESTELL)", false},
    {"BRREST", "upper(VL_REST)+DToS(VL_AUFDAT)", false},
    {"BRTERM", "upper(AUFSTAND)+DToS(VL_TERMIN)", false},
    {"BRVKNR", "str(VNNR,5)+str(KANR,5)", false},
    {"BRADAT", "dtos(VL_AUFDAT)", false},
    {"BROFFEN", "upper(OFFEN)+DToS(VL_AUFDAT)", false},
    {"BROFNAM", "upper(OFFEN)+upper(UP_NAMVNA)", false},
    {"BROJN", "upper(OFFEN)", false},
    {"BRKRNR", "str(VL_RECHNR,8)", false},
    {"BRRDAT", "dtos(VL_RECHDAT)", false},
    {"BRVNKA", "VN_KA", false},
    {"BRZDAT", "dtos(VL_ZAHLDAT)", false},
};

// 12: BRRECHDAT, FAKDAT1
constexpr std::string_view kBrrechdatRequests[] = {"BRRECHDAT", "FAKDAT1"};
// Texts that share a name with BRKARTEI are at least as wide here: FERNE1, ZUTEXT1, ETEXTF and
// ENDZEIL5 hold 120 characters against 90 there, and NETTO and MWST have the same N 10,2, so such
// values fit when carried over. The reverse does not hold for the longer texts. ENDZEIL1N and
// ENDZEIL1 to ENDZEIL6 each have an ENDBETR partner for the amount; ENDZEIL7 to ENDZEIL11 have
// text only, so a loop over the pairs has to stop at 6. RNR is numeric while RECHNR is eight
// characters of text, so comparing them needs a conversion.
constexpr FieldSpec kBrrechdatFields[] = {
    {"RNR", 'N', 8, 0},         {"RDAT", 'D', 8, 0},        {"VNNR", 'N', 5, 0},
    {"KANR", 'N', 5, 0},        {"TITEL", 'C', 20, 0},      {"ANREDE", 'C', 20, 0},
    {"NAME_VNA", 'C', 60, 0},   {"STRASSE", 'C', 60, 0},    {"PLZ_ORT", 'C', 60, 0},
    {"ADR1", 'C', 60, 0},       {"ADR2", 'C', 60, 0},       {"ADR3", 'C', 60, 0},
    {"ADR4", 'C', 60, 0},       {"FERNE1", 'C', 120, 0},    {"FERNE2", 'C', 120, 0},
    {"NAEHE1", 'C', 120, 0},    {"NAEHE2", 'C', 120, 0},    {"NETTO", 'N', 10, 2},
    {"MWST", 'N', 10, 2},       {"GESAMT1", 'N', 10, 2},    {"ENDZEIL1N", 'C', 120, 0},
    {"ENDBETR1N", 'N', 10, 2},  {"ENDZEIL1", 'C', 120, 0},  {"ENDBETR1", 'N', 10, 2},
    {"ENDZEIL2", 'C', 120, 0},  {"ENDBETR2", 'N', 10, 2},   {"ENDZEIL3", 'C', 120, 0},
    {"ENDBETR3", 'N', 10, 2},   {"ENDZEIL4", 'C', 120, 0},  {"ENDBETR4", 'N', 10, 2},
    {"ENDZEIL5", 'C', 120, 0},  {"ENDBETR5", 'N', 10, 2},   {"ENDZEIL6", 'C', 120, 0},
    {"ENDBETR6", 'N', 10, 2},   {"ENDZEIL7", 'C', 120, 0},  {"ENDZEIL8", 'C', 120, 0},
    {"ENDZEIL9", 'C', 120, 0},  {"ENDZEIL10", 'C', 120, 0}, {"ENDZEIL11", 'C', 120, 0},
    {"REFRANAME", 'C', 120, 0}, {"BANK1", 'C', 120, 0},     {"BANK2", 'C', 120, 0},
    {"BANK3", 'C', 120, 0},     {"BANK4", 'C', 120, 0},     {"AUSORT", 'C', 20, 0},
    {"RECHNR", 'C', 8, 0},      {"ZUTEXT1", 'C', 120, 0},   {"ZUTEXT2", 'C', 120, 0},
    {"ETEXTF", 'C', 120, 0},    {"ETEXTN", 'C', 120, 0},    {"ENDBLOCK1", 'M', 10, 0},
    {"ENDBLOCK2", 'M', 10, 0},  {"ENDBLOCK3", 'M', 10, 0},  {"ZAHLBED", 'C', 120, 0},
    {"KLASSE", 'C', 1, 0},      {"KLASSE_N", 'C', 1, 0},    {"OFFICE", 'C', 1, 0},
    {"NEUNNEUN", 'C', 120, 0},  {"LDAT", 'D', 8, 0},        {"ZDAT", 'D', 8, 0},
    {"ZBETR", 'N', 10, 2},      {"MWPROZ", 'N', 5, 2},      {"GESAMT", 'N', 10, 2},
    {"ABZUG", 'N', 10, 2},      {"GESAMT2", 'N', 10, 2},    {"GESAMT3", 'N', 10, 2},
    {"STORNO", 'C', 1, 0},      {"ZUSTORNO", 'N', 8, 0},    {"GLKZJN", 'C', 1, 0},
    {"QRZAHL", 'M', 10, 0},
};
// FD1RNR uses the same key form as FD2RNR of BRRECHPOS, str of an eight-digit RNR, so one search
// string serves both tables: 1234 becomes four blanks followed by "1234". FD1NAME indexes the
// upper-case form, hence a search for a name must be put in upper case first. VKNR puts VNNR
// before KANR, so its first five characters alone already select the rows of one VNNR.
constexpr TagSpec kBrrechdatTags[] = {
    {"FD1RNR", "str(RNR,8)", false},
    {"VKNR", "str(VNNR,5)+str(KANR,5)", false},
    {"FD1NAME", "upper(NAME_VNA)", false},
    {"FD1RDAT", "dtos(RDAT)", false},
};

// 13: BRRECHPOS, FAKDAT2
constexpr std::string_view kBrrechposRequests[] = {"BRRECHPOS", "FAKDAT2"};
// RNR is the only field that ties a position to its BRRECHDAT row, and it must keep the same N 8
// format there and here for the keys to match. POSBETRAG is a number up to 9999.99, but POSSUMME
// is text of ten characters and has to be converted before it can be added up.
constexpr FieldSpec kBrrechposFields[] = {
    {"RNR", 'N', 8, 0},
    {"POSTEXT", 'C', 140, 0},
    {"POSBETRAG", 'N', 7, 2},
    {"POSSUMME", 'C', 10, 0},
};
// The key holds nothing but RNR, so all positions of one invoice share the same key value. The tag
// therefore groups them but does not number them; there is no field that records a position's
// place within the invoice.
constexpr TagSpec kBrrechposTags[] = {
    {"FD2RNR", "str(RNR,8)", false},
};

// 14: ASHISTO
constexpr std::string_view kAshistoRequests[] = {"ASHISTO"};
// The four AUFST fields repeat those of BRKARTEI with the same types and widths, so a status can
// move between the tables without being cut. Widen them in both places together. AUFSTZEI is text
// of five characters, enough for a time such as "14:30", and is separate from the date in
// AUFSTDAT.
constexpr FieldSpec kAshistoFields[] = {
    {"VNNR", 'N', 5, 0},     {"KANR", 'N', 5, 0},     {"AUFSTAND", 'C', 24, 0},
    {"AUFSTWER", 'C', 4, 0}, {"AUFSTDAT", 'D', 8, 0}, {"AUFSTZEI", 'C', 5, 0},
};
// The key names the order's VNNR and KANR but no date or time, so entries for one pair are found
// together without the tag sorting them by AUFSTDAT. Code that needs the latest status has to
// compare AUFSTDAT and AUFSTZEI itself.
constexpr TagSpec kAshistoTags[] = {
    {"ASKDNR", "str(VNNR,5)+str(KANR,5)", false},
};

// 15: RGANSCH
constexpr std::string_view kRganschRequests[] = {"RGANSCH"};
// Each row carries the VNNR and KANR pair and six lines of 30 characters. The lines are separate
// fields, so a longer text has to be split before it is stored; a line of 31 characters does not
// fit.
constexpr FieldSpec kRganschFields[] = {
    {"VNNR", 'N', 5, 0},    {"KANR", 'N', 5, 0},    {"ANSCH1", 'C', 30, 0}, {"ANSCH2", 'C', 30, 0},
    {"ANSCH3", 'C', 30, 0}, {"ANSCH4", 'C', 30, 0}, {"ANSCH5", 'C', 30, 0}, {"ANSCH6", 'C', 30, 0},
};
// This is the same ten-character key form as ASKDNR and BRVKNR, so a key built for one order, such
// as "   42    3", also finds its rows here.
constexpr TagSpec kRganschTags[] = {
    {"RGKDNR", "str(VNNR,5)+str(KANR,5)", false},
};

// 16: CLANPASS
constexpr std::string_view kClanpassRequests[] = {"CLANPASS"};
// This table mixes number and text formats for similar values, which matters when they are copied
// or calculated. AP_SPH, AP_CYL, UE_SPH and CYLINDER are text, so a sign can be kept as typed,
// whereas AP_ACHSE and ACHSE are whole numbers of three digits and AP_Add is N 5,2. RADIUS with N
// 4,2 ends at 9.99. The CL_ amounts are N 7,2, up to 9999.99, and the SUM_ amounts N 8,2, up to
// 99999.99. The field name AP_Add keeps its mixed case, as the names are written as the table has
// them.
constexpr FieldSpec kClanpassFields[] = {
    {"VNNR", 'N', 5, 0},       {"KANR", 'N', 5, 0},       {"BESTELL", 'C', 1, 0},
    {"SEITE_R", 'C', 1, 0},    {"SEITE_L", 'C', 1, 0},    {"AP_SPH", 'C', 6, 0},
    {"AP_CYL", 'C', 5, 0},     {"AP_ACHSE", 'N', 3, 0},   {"AP_Add", 'N', 5, 2},
    {"RADIUS", 'N', 4, 2},     {"RADIUS2", 'N', 4, 2},    {"DURCHMESS", 'N', 5, 2},
    {"ASPH", 'C', 2, 0},       {"UE_SPH", 'C', 6, 0},     {"CYLINDER", 'C', 5, 0},
    {"ACHSE", 'N', 3, 0},      {"INK", 'N', 3, 0},        {"VCC", 'N', 3, 1},
    {"CLTYP", 'C', 20, 0},     {"BEMERK", 'C', 30, 0},    {"DATUM", 'D', 8, 0},
    {"LOTNR", 'C', 15, 0},     {"CL_RECHDAT", 'D', 8, 0}, {"CL_RECHNR", 'C', 8, 0},
    {"CL_PREISR", 'N', 7, 2},  {"CL_PREISL", 'N', 7, 2},  {"CL_APLEIST", 'N', 7, 2},
    {"CL_SYSTEM", 'N', 7, 2},  {"CL_SONSTIG", 'N', 7, 2}, {"CL_KKANTEI", 'N', 7, 2},
    {"CL_ANZ", 'N', 7, 2},     {"CL_BEZAHLT", 'N', 7, 2}, {"CL_ZART", 'C', 6, 0},
    {"CL_ZADAT", 'D', 8, 0},   {"SUM_LPR", 'N', 8, 2},    {"SUM_SUMME", 'N', 8, 2},
    {"SUM_BETRAG", 'N', 8, 2}, {"SUM_RABATT", 'N', 8, 2}, {"SUM_REST", 'N', 8, 2},
    {"SUM_MWST", 'N', 8, 2},   {"SUM_NETTO", 'N', 8, 2},  {"ENDMWZEIL", 'C', 90, 0},
    {"FLOU", 'C', 80, 0},      {"FILM", 'C', 80, 0},      {"CL_MAT", 'C', 10, 0},
    {"CL_EZ", 'C', 3, 0},      {"VORTEXT", 'M', 10, 0},   {"NACHTEXT", 'M', 10, 0},
    {"TEXT", 'M', 10, 0},      {"BEZ", 'C', 50, 0},       {"HERST", 'C', 4, 0},
    {"BEFUND", 'C', 80, 0},    {"STK", 'N', 3, 0},        {"INKL_MONAT", 'N', 7, 2},
    {"EXCL_MONAT", 'N', 7, 2}, {"CLPFLEGE", 'C', 25, 0},  {"DPT2", 'C', 6, 0},
    {"SONSTIG2", 'N', 7, 2},   {"SON2TEXT", 'C', 80, 0},
};
// CLVERDAT is the one tag in these tables whose direction flag is true. The flag belongs to the
// tag as a whole, so it turns the order of the VNNR and KANR part too, not just that of DATUM. Use
// CLVERKUN when the pair alone matters; its ten characters are the front part of the CLVERDAT key.
// CLRNR takes CL_RECHNR as stored, since that field is already text: a search value must carry the
// same padding as the stored one, and a number formatted by str would have its blanks in front.
constexpr TagSpec kClanpassTags[] = {
    {"CLVERKUN", "Str(VNNR,5)+Str(KANR,5)", false},
    {"CLVERDAT", "Str(VNNR,5)+Str(KANR,5)+dtos(DATUM)", true},
    {"CLRNR", "CL_RECHNR", false},
    {"CLZDAT", "dtos(CL_ZADAT)", false},
    {"CLRDAT", "dtos(CL_RECHDAT)", false},
    {"CLDATUM", "dtos(DATUM)", false},
};

// 17: CLABO
constexpr std::string_view kClaboRequests[] = {"CLABO"};
// Most fields are a subset of CLANPASS under the same names, but not all have the same size: CLTYP
// is 16 wide here and in CLPLAN, and 20 in CLANPASS. RADIUS, LOTNR, BEMERK and CL_RECHNR match.
// SEITE_R and SEITE_L are two separate one-character fields, so one row can mark either side or
// both.
constexpr FieldSpec kClaboFields[] = {
    {"VNNR", 'N', 5, 0},   {"KANR", 'N', 5, 0},    {"CL_RECHNR", 'C', 8, 0}, {"DATUM", 'D', 8, 0},
    {"CLTYP", 'C', 16, 0}, {"CL_MAT", 'C', 10, 0}, {"SEITE_R", 'C', 1, 0},   {"SEITE_L", 'C', 1, 0},
    {"AP_SPH", 'C', 6, 0}, {"AP_CYL", 'C', 5, 0},  {"AP_ACHSE", 'N', 3, 0},  {"RADIUS", 'N', 4, 2},
    {"LOTNR", 'C', 15, 0}, {"BEMERK", 'C', 30, 0},
};
// The key has no DATUM part, so several rows of the same VNNR and KANR share one key value and the
// tag does not sort them by date. Its form equals CLVERKUN of CLANPASS, and the same search string
// works for both tables.
constexpr TagSpec kClaboTags[] = {
    {"CLABOKUN", "Str(VNNR,5)+Str(KANR,5)", false},
};

// 18: CLKARTEI
constexpr std::string_view kClkarteiRequests[] = {"CLKARTEI"};
// The fields VL_KAPOS, VL_KAPOS01 to VL_KAPOS15, VL_POS1DM and VL_POS2DM keep the VL_ prefix of
// BRKARTEI although the rest of this table uses CL_, so code that builds field names from a prefix
// must treat them apart. Their types and widths equal those in BRKARTEI. The position number in
// the name has two digits: the third is VL_KAPOS03, not VL_KAPOS3. Measurements are narrow, for
// example CL_VCRR with N 3,1 ends at 9.9 and CL_HHRRH with N 4,2 at 9.99, so values in a larger
// unit do not fit.
constexpr FieldSpec kClkarteiFields[] = {
    {"VNNR", 'N', 5, 0},        {"KANR", 'N', 5, 0},          {"CL_RECHNEN", 'C', 1, 0},
    {"CL_AUFNR", 'N', 5, 0},    {"CL_AUFDAT", 'D', 8, 0},     {"CL_HHRRH", 'N', 4, 2},
    {"CL_HHRRV", 'N', 4, 2},    {"CL_HHRAH", 'N', 3, 0},      {"CL_HHRAV", 'N', 3, 0},
    {"CL_HHRLH", 'N', 4, 2},    {"CL_HHRLV", 'N', 4, 2},      {"CL_HHLAH", 'N', 3, 0},
    {"CL_HHLAV", 'N', 3, 0},    {"CL_PWRNAS", 'N', 4, 2},     {"CL_PWRTEM", 'N', 4, 2},
    {"CL_PWRINF", 'N', 4, 2},   {"CL_PWRSUP", 'N', 4, 2},     {"CL_PWLNAS", 'N', 4, 2},
    {"CL_PWLTEM", 'N', 4, 2},   {"CL_PWLINF", 'N', 4, 2},     {"CL_PWLSUP", 'N', 4, 2},
    {"CL_ANPASS", 'C', 4, 0},   {"CL_SRR", 'C', 6, 0},        {"CL_SRL", 'C', 6, 0},
    {"CL_CRR", 'C', 5, 0},      {"CL_CRL", 'C', 5, 0},        {"CL_ARR", 'C', 3, 0},
    {"CL_ARL", 'C', 3, 0},      {"CL_VCRR", 'N', 3, 1},       {"CL_VCRL", 'N', 3, 1},
    {"CL_PRRR", 'C', 7, 0},     {"CL_PRRL", 'C', 7, 0},       {"CL_BIR", 'N', 3, 1},
    {"CL_SRR2", 'C', 6, 0},     {"CL_SRL2", 'C', 6, 0},       {"CL_CRR2", 'C', 5, 0},
    {"CL_CRL2", 'C', 5, 0},     {"CL_ARR2", 'C', 3, 0},       {"CL_ARL2", 'C', 3, 0},
    {"CL_VCRR2", 'N', 3, 1},    {"CL_VCRL2", 'N', 3, 1},      {"CL_PRRR2", 'C', 7, 0},
    {"CL_PRRL2", 'C', 7, 0},    {"CL_BIR2", 'N', 3, 1},       {"CL_ZUST", 'C', 4, 0},
    {"CL_AUSWEIS", 'C', 1, 0},  {"CL_TEXT", 'M', 10, 0},      {"CL_REZ", 'C', 5, 0},
    {"CL_RECHDAT", 'D', 8, 0},  {"CL_PREISR", 'N', 7, 2},     {"CL_PREISL", 'N', 7, 2},
    {"CL_APLEIST", 'N', 7, 2},  {"CL_SYSTEM", 'N', 7, 2},     {"CL_SONSTIG", 'N', 7, 2},
    {"CL_KKANTEI", 'N', 7, 2},  {"CL_ANZ", 'N', 7, 2},        {"VL_KAPOS", 'C', 60, 0},
    {"VL_KAPOS01", 'C', 13, 0}, {"VL_KAPOS02", 'C', 13, 0},   {"VL_KAPOS03", 'C', 13, 0},
    {"VL_KAPOS04", 'C', 13, 0}, {"VL_KAPOS05", 'C', 13, 0},   {"VL_KAPOS06", 'C', 13, 0},
    {"VL_KAPOS07", 'C', 13, 0}, {"VL_KAPOS08", 'C', 13, 0},   {"VL_KAPOS09", 'C', 13, 0},
    {"VL_KAPOS10", 'C', 13, 0}, {"VL_KAPOS11", 'C', 13, 0},   {"VL_KAPOS12", 'C', 13, 0},
    {"VL_KAPOS13", 'C', 13, 0}, {"VL_KAPOS14", 'C', 13, 0},   {"VL_KAPOS15", 'C', 13, 0},
    {"VL_POS1DM", 'N', 7, 2},   {"VL_POS2DM", 'N', 7, 2},     {"APNR", 'N', 7, 2},
    {"CL_TERMIN", 'D', 8, 0},   {"CL_KTERMIN", 'D', 8, 0},    {"CL_BEZAHLT", 'N', 7, 2},
    {"CL_ZART", 'C', 6, 0},     {"CL_ZADAT", 'D', 8, 0},      {"CLART", 'C', 6, 0},
    {"R_SUM", 'N', 8, 2},       {"L_SUM", 'N', 8, 2},         {"SUM_LPR", 'N', 8, 2},
    {"SUM_SUMME", 'N', 8, 2},   {"SUM_BETRAG", 'N', 8, 2},    {"SUM_REST", 'N', 8, 2},
    {"UP_NAMVNA", 'C', 40, 0},  {"UP_VNANAM", 'C', 40, 0},    {"UP_TELEFON", 'C', 20, 0},
    {"UP_RESTTAGE", 'N', 4, 0}, {"CL_ADD", 'N', 4, 2},        {"CL_ADD2", 'N', 4, 2},
    {"CL_HHR", 'N', 4, 1},      {"CL_MEXR", 'N', 4, 2},       {"CL_MEXL", 'N', 4, 2},
    {"ABO", 'C', 1, 0},         {"ABOAB", 'D', 8, 0},         {"ABOMON", 'C', 2, 0},
    {"ABOBIS", 'D', 8, 0},      {"ABOLDAT", 'D', 8, 0},       {"ABOTI", 'C', 2, 0},
    {"ABONDAT", 'D', 8, 0},     {"PFLEGESYSTEM", 'C', 10, 0}, {"ABOSYSTEM", 'C', 10, 0},
    {"AUFGABE", 'C', 20, 0},    {"CL_LADAT", 'D', 8, 0},
};
// CLNDAT sorts by ABONDAT, and rows without that date get eight blanks as key and come before the
// dated ones. A walk for due dates therefore has to start past the blank keys. CLKDNR covers VNNR
// alone and finds its rows for every KANR; CLVKNR narrows to one pair. STR and str name the same
// function, as xBase expressions ignore letter case in function names.
constexpr TagSpec kClkarteiTags[] = {
    {"CLKDNR", "str(VNNR,5)", false},
    {"CLVKNR", "STR(VNNR,5)+STR(KANR,5)", false},
    {"CLNDAT", "dtos(ABONDAT)", false},
};

// 19: CLPLAN
constexpr std::string_view kClplanRequests[] = {"CLPLAN"};
// There is no VNNR or KANR here, so a row is not tied to an order by key; LINSE identifies it.
// CLTYP and LOTNR have the widths used in CLABO, 16 and 15, and ANPASS is four wide like CL_ANPASS
// in CLKARTEI.
constexpr FieldSpec kClplanFields[] = {
    {"LINSE", 'C', 15, 0}, {"CLTYP", 'C', 16, 0}, {"LOTNR", 'C', 15, 0}, {"INTNR", 'C', 3, 0},
    {"DI", 'C', 1, 0},     {"ANPASS", 'C', 4, 0}, {"DATUM", 'D', 8, 0},
};
// LINSE is indexed as stored, without upper. "a12" and "A12" are therefore different keys, and a
// search must use the letter case in which the value was written.
constexpr TagSpec kClplanTags[] = {
    {"CLLINSE", "LINSE", false},
};

// 20: RPKARTEI
constexpr std::string_view kRpkarteiRequests[] = {"RPKARTEI"};
// Two order dates stand side by side, RP_AUFDAT and VL_AUFDAT, and only the second is indexed.
// RECHNR is numeric with eight digits here, while BRRECHDAT has a text field of the same name; the
// numeric counterpart there is RNR. RP_VK with N 7,2 holds up to 9999.99, and the sums RP_NETTO,
// RP_MWST, RP_MWBETR and RP_GESVK with N 8,2 up to 99999.99.
constexpr FieldSpec kRpkarteiFields[] = {
    {"VNNR", 'N', 5, 0},      {"KANR", 'N', 5, 0},      {"RP_AUFNR", 'N', 5, 0},
    {"RP_AUFDAT", 'D', 8, 0}, {"RP_ART", 'C', 4, 0},    {"RP_F", 'N', 5, 0},
    {"RP_FA", 'C', 4, 0},     {"RP_MOD", 'C', 12, 0},   {"RP_COL", 'C', 5, 0},
    {"RP_GR", 'C', 5, 0},     {"RP_VK", 'N', 7, 2},     {"RP_VERK", 'C', 4, 0},
    {"RP_TEXT", 'M', 10, 0},  {"VL_AUFDAT", 'D', 8, 0}, {"RP_NETTO", 'N', 8, 2},
    {"RP_MWST", 'N', 8, 2},   {"RP_MWBETR", 'N', 8, 2}, {"RP_GESVK", 'N', 8, 2},
    {"RECHNR", 'N', 8, 0},    {"RECHTEXT", 'M', 10, 0}, {"ABWRADR", 'C', 1, 0},
};
// RPRDAT is built from VL_AUFDAT, so a search by RP_AUFDAT cannot use it. RPRNR formats RECHNR
// with eight places, the same form as FD1RNR and BRKRNR, so 1234 is searched as four blanks and
// "1234". A row whose RECHNR is zero still gets a key, seven blanks and "0", and so all such rows
// stand together.
constexpr TagSpec kRpkarteiTags[] = {
    {"RPKDNR", "str(VNNR,5)", false},
    {"RPKVKNR", "STR(VNNR,5)+STR(KANR,5)", false},
    {"RPRDAT", "dtos(VL_AUFDAT)", false},
    {"RPRNR", "str(RECHNR,8)", false},
};

// 21: RPLEIST
constexpr std::string_view kRpleistRequests[] = {"RPLEIST"};
// One row is one piece of work, and several rows may belong to the same VNNR and KANR. ARBEIT,
// PREIS and BEMERK have the types and widths of RPNEU, so an entry from there fits here unchanged;
// change them in both tables together.
constexpr FieldSpec kRpleistFields[] = {
    {"VNNR", 'N', 5, 0},  {"KANR", 'N', 5, 0},    {"ARBEIT", 'C', 60, 0},
    {"PREIS", 'N', 9, 2}, {"BEMERK", 'M', 10, 0},
};
// Neither key contains ARBEIT, so the tags gather the rows of a VNNR or of a pair but do not sort
// the work within it. Both start with the same five characters, which means that RPLVKNR also
// keeps the rows of one VNNR next to each other, ordered by KANR.
constexpr TagSpec kRpleistTags[] = {
    {"RPLKDNR", "Str(VNNR,5)", false},
    {"RPLVKNR", "STR(VNNR,5)+STR(KANR,5)", false},
};

// 22: RPNEU
constexpr std::string_view kRpneuRequests[] = {"RPNEU"};
// This has the three content fields of RPLEIST without VNNR and KANR, so its rows belong to no
// particular order. MARK is a single character set apart from the content and has no counterpart
// in RPLEIST; it must be left out when a row is carried over.
constexpr FieldSpec kRpneuFields[] = {
    {"MARK", 'C', 1, 0},
    {"ARBEIT", 'C', 60, 0},
    {"PREIS", 'N', 9, 2},
    {"BEMERK", 'M', 10, 0},
};
// The key covers all 60 characters of ARBEIT in upper case. A search by the first letters must be
// upper case too: "nose" finds nothing, "NOSE" does.
constexpr TagSpec kRpneuTags[] = {
    {"RPNBEZ", "upper(ARBEIT)", false},
};

// 23: CLPFLEGE
constexpr std::string_view kClpflegeRequests[] = {"CLPFLEGE"};
// The first 25 fields of CLINSEN are the same as these in name, type, width and order, so a change
// here usually needs the same change there to keep rows interchangeable. Stock figures such as
// BESTAND, SOLL, ZUGANG and BMENGE are whole numbers of five places. EINKAUF, VERKAUF and
// LIST_PREIS end at 9999.99, and MULTISUM, with N 9,2, at 999999.99. RABATT has two places and no
// decimals, so it holds at most 99 and cannot store 12.5.
constexpr FieldSpec kClpflegeFields[] = {
    {"LIEFERANT", 'C', 5, 0},  {"HERSTELLER", 'C', 5, 0}, {"BEZEICHN", 'C', 50, 0},
    {"EINHEIT", 'N', 3, 0},    {"EINKAUF", 'N', 7, 2},    {"VERKAUF", 'N', 7, 2},
    {"NUMMER", 'N', 5, 0},     {"BESTAND", 'N', 5, 0},    {"MULTISUM", 'N', 9, 2},
    {"WARENGRUP", 'C', 4, 0},  {"CLART", 'C', 10, 0},     {"EK_DATUM", 'D', 8, 0},
    {"ZUGANG", 'N', 5, 0},     {"ETIKETT", 'N', 4, 0},    {"SOLL", 'N', 5, 0},
    {"LIST_PREIS", 'N', 7, 2}, {"RABATT", 'N', 2, 0},     {"FAKTOR", 'N', 5, 2},
    {"RAB_WEITER", 'C', 1, 0}, {"BESTELLT", 'D', 8, 0},   {"BMENGE", 'N', 5, 0},
    {"INVENTURJN", 'C', 1, 0}, {"NETVERKAUF", 'N', 7, 2}, {"CLBILD", 'C', 90, 0},
    {"SCANCODE", 'C', 20, 0},
};
// CLART is both a tag name and a field name here; the tag sorts by the upper-case form of the
// field. The expression of CLSC writes scancode in lower case, which still means the field
// SCANCODE because xBase field names ignore letter case. All five tag names occur again in
// CLINSEN, so a tag name is only meaningful together with the table it is used on.
constexpr TagSpec kClpflegeTags[] = {
    {"CLNUM", "str(NUMMER,5)", false},  {"CLBEZ", "upper(BEZEICHN)", false},
    {"CLART", "upper(CLART)", false},   {"CLHERST", "upper(HERSTELLER)", false},
    {"CLSC", "upper(scancode)", false},
};

// 24: CLINSEN
constexpr std::string_view kClinsenRequests[] = {"CLINSEN"};
// TEXT is the one field that CLPFLEGE does not have, and it stands last, so the shared fields keep
// the same positions in both tables. A row copied from here to CLPFLEGE loses this memo; in the
// other direction it stays empty.
constexpr FieldSpec kClinsenFields[] = {
    {"LIEFERANT", 'C', 5, 0},  {"HERSTELLER", 'C', 5, 0}, {"BEZEICHN", 'C', 50, 0},
    {"EINHEIT", 'N', 3, 0},    {"EINKAUF", 'N', 7, 2},    {"VERKAUF", 'N', 7, 2},
    {"NUMMER", 'N', 5, 0},     {"BESTAND", 'N', 5, 0},    {"MULTISUM", 'N', 9, 2},
    {"WARENGRUP", 'C', 4, 0},  {"CLART", 'C', 10, 0},     {"EK_DATUM", 'D', 8, 0},
    {"ZUGANG", 'N', 5, 0},     {"ETIKETT", 'N', 4, 0},    {"SOLL", 'N', 5, 0},
    {"LIST_PREIS", 'N', 7, 2}, {"RABATT", 'N', 2, 0},     {"FAKTOR", 'N', 5, 2},
    {"RAB_WEITER", 'C', 1, 0}, {"BESTELLT", 'D', 8, 0},   {"BMENGE", 'N', 5, 0},
    {"INVENTURJN", 'C', 1, 0}, {"NETVERKAUF", 'N', 7, 2}, {"CLBILD", 'C', 90, 0},
    {"SCANCODE", 'C', 20, 0},  {"TEXT", 'M', 10, 0},
};
// Names and expressions equal those of CLPFLEGE, so code that orders or searches one table works
// on the other as well. Keep the two lists alike. CLNUM pads NUMMER to five places, which makes 7
// sort before 12; as plain unpadded text 12 would come first.
constexpr TagSpec kClinsenTags[] = {
    {"CLNUM", "str(NUMMER,5)", false},  {"CLBEZ", "upper(BEZEICHN)", false},
    {"CLART", "upper(CLART)", false},   {"CLHERST", "upper(HERSTELLER)", false},
    {"CLSC", "upper(scancode)", false},
};

// 49: DFUERH
constexpr std::string_view kDfuerhRequests[] = {"DFUERH"};
// After NAME, VNNR and KANR, one block of twenty field names comes four times, under the prefixes
// FR, FL, NR and NL and in the same order each time. Code can therefore form a name from prefix
// and rest, such as "NL" and "LAGE" for NLLAGE, and a new field in one block is needed in all
// four. With GF, GF2 and GN at the end this makes 3 + 4 x 20 + 3 = 86 fields. Those last three are
// 95 wide, like VL_GF, VL_GF2 and VL_GN in BRKARTEI.
constexpr FieldSpec kDfuerhFields[] = {
    {"NAME", 'C', 40, 0},      {"VNNR", 'N', 5, 0},       {"KANR", 'N', 5, 0},
    {"FRGLASART", 'C', 3, 0},  {"FRAUSFUEHR", 'C', 3, 0}, {"FROF1", 'C', 3, 0},
    {"FROF2", 'C', 3, 0},      {"FRTON1", 'C', 3, 0},     {"FRTON2", 'C', 3, 0},
    {"FRDRM", 'N', 2, 0},      {"FRDRMDZ", 'N', 2, 0},    {"FRDEZENTR", 'N', 4, 0},
    {"FRLAGE", 'N', 3, 0},     {"FRDIDU", 'C', 1, 0},     {"FRINTO", 'C', 1, 0},
    {"FRLAAUF", 'C', 1, 0},    {"FRMATT", 'C', 1, 0},     {"FRHOAUS", 'C', 1, 0},
    {"FRAUSGL", 'C', 1, 0},    {"FRTERMIN", 'N', 2, 0},   {"FRRANDDICK", 'N', 3, 0},
    {"FRFERTDICK", 'N', 3, 0}, {"FRBEMERK", 'C', 40, 0},  {"FLGLASART", 'C', 3, 0},
    {"FLAUSFUEHR", 'C', 3, 0}, {"FLOF1", 'C', 3, 0},      {"FLOF2", 'C', 3, 0},
    {"FLTON1", 'C', 3, 0},     {"FLTON2", 'C', 3, 0},     {"FLDRM", 'N', 2, 0},
    {"FLDRMDZ", 'N', 2, 0},    {"FLDEZENTR", 'N', 4, 0},  {"FLLAGE", 'N', 3, 0},
    {"FLDIDU", 'C', 1, 0},     {"FLINTO", 'C', 1, 0},     {"FLLAAUF", 'C', 1, 0},
    {"FLMATT", 'C', 1, 0},     {"FLHOAUS", 'C', 1, 0},    {"FLAUSGL", 'C', 1, 0},
    {"FLTERMIN", 'N', 2, 0},   {"FLRANDDICK", 'N', 3, 0}, {"FLFERTDICK", 'N', 3, 0},
    {"FLBEMERK", 'C', 40, 0},  {"NRGLASART", 'C', 3, 0},  {"NRAUSFUEHR", 'C', 3, 0},
    {"NROF1", 'C', 3, 0},      {"NROF2", 'C', 3, 0},      {"NRTON1", 'C', 3, 0},
    {"NRTON2", 'C', 3, 0},     {"NRDRM", 'N', 2, 0},      {"NRDRMDZ", 'N', 2, 0},
    {"NRDEZENTR", 'N', 4, 0},  {"NRLAGE", 'N', 3, 0},     {"NRDIDU", 'C', 1, 0},
    {"NRINTO", 'C', 1, 0},     {"NRLAAUF", 'C', 1, 0},    {"NRMATT", 'C', 1, 0},
    {"NRHOAUS", 'C', 1, 0},    {"NRAUSGL", 'C', 1, 0},    {"NRTERMIN", 'N', 2, 0},
    {"NRRANDDICK", 'N', 3, 0}, {"NRFERTDICK", 'N', 3, 0}, {"NRBEMERK", 'C', 1, 0},
    {"NLGLASART", 'C', 3, 0},  {"NLAUSFUEHR", 'C', 3, 0}, {"NLOF1", 'C', 3, 0},
    {"NLOF2", 'C', 3, 0},      {"NLTON1", 'C', 3, 0},     {"NLTON2", 'C', 3, 0},
    {"NLDRM", 'N', 2, 0},      {"NLDRMDZ", 'N', 2, 0},    {"NLDEZENTR", 'N', 4, 0},
    {"NLLAGE", 'N', 3, 0},     {"NLDIDU", 'C', 1, 0},     {"NLINTO", 'C', 1, 0},
    {"NLLAAUF", 'C', 1, 0},    {"NLMATT", 'C', 1, 0},     {"NLHOAUS", 'C', 1, 0},
    {"NLAUSGL", 'C', 1, 0},    {"NLTERMIN", 'N', 2, 0},   {"NLRANDDICK", 'N', 3, 0},
    {"NLFERTDICK", 'N', 3, 0}, {"NLBEMERK", 'C', 40, 0},  {"GF", 'C', 95, 0},
    {"GF2", 'C', 95, 0},       {"GN", 'C', 95, 0},
};
// The form is that of BRVKNR in BRKARTEI, so the key of an order finds its glass data directly.
// Both numbers are needed: a search with VNNR alone reaches the rows of each KANR that belongs to
// it.
constexpr TagSpec kDfuerhTags[] = {
    {"DRKDNR", "str(VNNR,5)+str(KANR,5)", false},
};

// 50: DFUBEST
constexpr std::string_view kDfubestRequests[] = {"DFUBEST"};
// HERSTELLER, AUFDAT, BART and BESTJN come first, then all 86 fields of DFUERH in the same order,
// 90 in total. A field added to the glass blocks there has to be added here and in BEDAT2 as well,
// or its value gets lost on the way. AUFDAT is text of ten characters, not a date field, so dtos
// does not apply to it and comparing two values as text gives date order only if the year is
// written first.
constexpr FieldSpec kDfubestFields[] = {
    {"HERSTELLER", 'C', 20, 0}, {"AUFDAT", 'C', 10, 0},    {"BART", 'C', 1, 0},
    {"BESTJN", 'C', 1, 0},      {"NAME", 'C', 40, 0},      {"VNNR", 'N', 5, 0},
    {"KANR", 'N', 5, 0},        {"FRGLASART", 'C', 3, 0},  {"FRAUSFUEHR", 'C', 3, 0},
    {"FROF1", 'C', 3, 0},       {"FROF2", 'C', 3, 0},      {"FRTON1", 'C', 3, 0},
    {"FRTON2", 'C', 3, 0},      {"FRDRM", 'N', 2, 0},      {"FRDRMDZ", 'N', 2, 0},
    {"FRDEZENTR", 'N', 4, 0},   {"FRLAGE", 'N', 3, 0},     {"FRDIDU", 'C', 1, 0},
    {"FRINTO", 'C', 1, 0},      {"FRLAAUF", 'C', 1, 0},    {"FRMATT", 'C', 1, 0},
    {"FRHOAUS", 'C', 1, 0},     {"FRAUSGL", 'C', 1, 0},    {"FRTERMIN", 'N', 2, 0},
    {"FRRANDDICK", 'N', 3, 0},  {"FRFERTDICK", 'N', 3, 0}, {"FRBEMERK", 'C', 40, 0},
    {"FLGLASART", 'C', 3, 0},   {"FLAUSFUEHR", 'C', 3, 0}, {"FLOF1", 'C', 3, 0},
    {"FLOF2", 'C', 3, 0},       {"FLTON1", 'C', 3, 0},     {"FLTON2", 'C', 3, 0},
    {"FLDRM", 'N', 2, 0},       {"FLDRMDZ", 'N', 2, 0},    {"FLDEZENTR", 'N', 4, 0},
    {"FLLAGE", 'N', 3, 0},      {"FLDIDU", 'C', 1, 0},     {"FLINTO", 'C', 1, 0},
    {"FLLAAUF", 'C', 1, 0},     {"FLMATT", 'C', 1, 0},     {"FLHOAUS", 'C', 1, 0},
    {"FLAUSGL", 'C', 1, 0},     {"FLTERMIN", 'N', 2, 0},   {"FLRANDDICK", 'N', 3, 0},
    {"FLFERTDICK", 'N', 3, 0},  {"FLBEMERK", 'C', 40, 0},  {"NRGLASART", 'C', 3, 0},
    {"NRAUSFUEHR", 'C', 3, 0},  {"NROF1", 'C', 3, 0},      {"NROF2", 'C', 3, 0},
    {"NRTON1", 'C', 3, 0},      {"NRTON2", 'C', 3, 0},     {"NRDRM", 'N', 2, 0},
    {"NRDRMDZ", 'N', 2, 0},     {"NRDEZENTR", 'N', 4, 0},  {"NRLAGE", 'N', 3, 0},
    {"NRDIDU", 'C', 1, 0},      {"NRINTO", 'C', 1, 0},     {"NRLAAUF", 'C', 1, 0},
    {"NRMATT", 'C', 1, 0},      {"NRHOAUS", 'C', 1, 0},    {"NRAUSGL", 'C', 1, 0},
    {"NRTERMIN", 'N', 2, 0},    {"NRRANDDICK", 'N', 3, 0}, {"NRFERTDICK", 'N', 3, 0},
    {"NRBEMERK", 'C', 1, 0},    {"NLGLASART", 'C', 3, 0},  {"NLAUSFUEHR", 'C', 3, 0},
    {"NLOF1", 'C', 3, 0},       {"NLOF2", 'C', 3, 0},      {"NLTON1", 'C', 3, 0},
    {"NLTON2", 'C', 3, 0},      {"NLDRM", 'N', 2, 0},      {"NLDRMDZ", 'N', 2, 0},
    {"NLDEZENTR", 'N', 4, 0},   {"NLLAGE", 'N', 3, 0},     {"NLDIDU", 'C', 1, 0},
    {"NLINTO", 'C', 1, 0},      {"NLLAAUF", 'C', 1, 0},    {"NLMATT", 'C', 1, 0},
    {"NLHOAUS", 'C', 1, 0},     {"NLAUSGL", 'C', 1, 0},    {"NLTERMIN", 'N', 2, 0},
    {"NLRANDDICK", 'N', 3, 0},  {"NLFERTDICK", 'N', 3, 0}, {"NLBEMERK", 'C', 40, 0},
    {"GF", 'C', 95, 0},         {"GF2", 'C', 95, 0},       {"GN", 'C', 95, 0},
};
// The single tag sorts by HERSTELLER, which brings the rows of one manufacturer together. There is
// no tag on VNNR and KANR as in DFUERH, so finding a particular order here means reading through
// the rows.
constexpr TagSpec kDfubestTags[] = {
    {"DBHER", "upper(HERSTELLER)", false},
};

// 51: BEDAT1
constexpr std::string_view kBedat1Requests[] = {"BEDAT1"};
// This table has no tag list, and its entry below passes an empty one. Rows are thus read in the
// order in which they were stored. The address lines ADR1 to ADR5 take 30 characters each, like
// those of LSDAT1.
constexpr FieldSpec kBedat1Fields[] = {
    {"ZUST", 'C', 10, 0}, {"ADR1", 'C', 30, 0}, {"ADR2", 'C', 30, 0}, {"ADR3", 'C', 30, 0},
    {"ADR4", 'C', 30, 0}, {"ADR5", 'C', 30, 0}, {"KUNR", 'C', 10, 0},
};

// 52: BEDAT2
constexpr std::string_view kBedat2Requests[] = {"BEDAT2"};
// The row begins with a text line of 110 characters, then takes HERSTELLER and AUFDAT from DFUBEST
// but not BART and BESTJN, followed by the 86 shared glass fields. Twelve VL_ fields complete it,
// 3 + 86 + 12 = 101. Since BART and BESTJN are absent, copying from DFUBEST must go by field name;
// by position, all fields after AUFDAT would be two places off. VL_SPHR, VL_CYLR and VL_ACHR are
// text, while VL_ADD and VL_ADD2 are numbers ending at 9.99. No tags exist, so rows come in stored
// order.
constexpr FieldSpec kBedat2Fields[] = {
    {"ZEILE", 'C', 110, 0},    {"HERSTELLER", 'C', 20, 0}, {"AUFDAT", 'C', 10, 0},
    {"NAME", 'C', 40, 0},      {"VNNR", 'N', 5, 0},        {"KANR", 'N', 5, 0},
    {"FRGLASART", 'C', 3, 0},  {"FRAUSFUEHR", 'C', 3, 0},  {"FROF1", 'C', 3, 0},
    {"FROF2", 'C', 3, 0},      {"FRTON1", 'C', 3, 0},      {"FRTON2", 'C', 3, 0},
    {"FRDRM", 'N', 2, 0},      {"FRDRMDZ", 'N', 2, 0},     {"FRDEZENTR", 'N', 4, 0},
    {"FRLAGE", 'N', 3, 0},     {"FRDIDU", 'C', 1, 0},      {"FRINTO", 'C', 1, 0},
    {"FRLAAUF", 'C', 1, 0},    {"FRMATT", 'C', 1, 0},      {"FRHOAUS", 'C', 1, 0},
    {"FRAUSGL", 'C', 1, 0},    {"FRTERMIN", 'N', 2, 0},    {"FRRANDDICK", 'N', 3, 0},
    {"FRFERTDICK", 'N', 3, 0}, {"FRBEMERK", 'C', 40, 0},   {"FLGLASART", 'C', 3, 0},
    {"FLAUSFUEHR", 'C', 3, 0}, {"FLOF1", 'C', 3, 0},       {"FLOF2", 'C', 3, 0},
    {"FLTON1", 'C', 3, 0},     {"FLTON2", 'C', 3, 0},      {"FLDRM", 'N', 2, 0},
    {"FLDRMDZ", 'N', 2, 0},    {"FLDEZENTR", 'N', 4, 0},   {"FLLAGE", 'N', 3, 0},
    {"FLDIDU", 'C', 1, 0},     {"FLINTO", 'C', 1, 0},      {"FLLAAUF", 'C', 1, 0},
    {"FLMATT", 'C', 1, 0},     {"FLHOAUS", 'C', 1, 0},     {"FLAUSGL", 'C', 1, 0},
    {"FLTERMIN", 'N', 2, 0},   {"FLRANDDICK", 'N', 3, 0},  {"FLFERTDICK", 'N', 3, 0},
    {"FLBEMERK", 'C', 40, 0},  {"NRGLASART", 'C', 3, 0},   {"NRAUSFUEHR", 'C', 3, 0},
    {"NROF1", 'C', 3, 0},      {"NROF2", 'C', 3, 0},       {"NRTON1", 'C', 3, 0},
    {"NRTON2", 'C', 3, 0},     {"NRDRM", 'N', 2, 0},       {"NRDRMDZ", 'N', 2, 0},
    {"NRDEZENTR", 'N', 4, 0},  {"NRLAGE", 'N', 3, 0},      {"NRDIDU", 'C', 1, 0},
    {"NRINTO", 'C', 1, 0},     {"NRLAAUF", 'C', 1, 0},     {"NRMATT", 'C', 1, 0},
    {"NRHOAUS", 'C', 1, 0},    {"NRAUSGL", 'C', 1, 0},     {"NRTERMIN", 'N', 2, 0},
    {"NRRANDDICK", 'N', 3, 0}, {"NRFERTDICK", 'N', 3, 0},  {"NRBEMERK", 'C', 1, 0},
    {"NLGLASART", 'C', 3, 0},  {"NLAUSFUEHR", 'C', 3, 0},  {"NLOF1", 'C', 3, 0},
    {"NLOF2", 'C', 3, 0},      {"NLTON1", 'C', 3, 0},      {"NLTON2", 'C', 3, 0},
    {"NLDRM", 'N', 2, 0},      {"NLDRMDZ", 'N', 2, 0},     {"NLDEZENTR", 'N', 4, 0},
    {"NLLAGE", 'N', 3, 0},     {"NLDIDU", 'C', 1, 0},      {"NLINTO", 'C', 1, 0},
    {"NLLAAUF", 'C', 1, 0},    {"NLMATT", 'C', 1, 0},      {"NLHOAUS", 'C', 1, 0},
    {"NLAUSGL", 'C', 1, 0},    {"NLTERMIN", 'N', 2, 0},    {"NLRANDDICK", 'N', 3, 0},
    {"NLFERTDICK", 'N', 3, 0}, {"NLBEMERK", 'C', 40, 0},   {"GF", 'C', 95, 0},
    {"GF2", 'C', 95, 0},       {"GN", 'C', 95, 0},         {"VL_TYP", 'C', 100, 0},
    {"VL_DURCH", 'C', 5, 0},   {"VL_FARBE", 'C', 10, 0},   {"VL_ET", 'C', 10, 0},
    {"VL_SPHR", 'C', 6, 0},    {"VL_SPHL", 'C', 6, 0},     {"VL_CYLR", 'C', 5, 0},
    {"VL_CYLL", 'C', 5, 0},    {"VL_ACHR", 'C', 3, 0},     {"VL_ACHL", 'C', 3, 0},
    {"VL_ADD", 'N', 4, 2},     {"VL_ADD2", 'N', 4, 2},
};

// 88: LSDAT1, LSADAT1
constexpr std::string_view kLsdat1Requests[] = {"LSDAT1", "LSADAT1"};
// Two request names lead to this one layout, so a change of a field affects both. RNR has twelve
// places here, against eight in BRRECHDAT, so keys built for the invoice tables do not fit this
// one. NETTO, MWST and BRUTTO are stored separately with N 8,2, up to 99999.99, and nothing in the
// layout keeps BRUTTO equal to the sum of the other two; the code that writes a row has to do so.
constexpr FieldSpec kLsdat1Fields[] = {
    {"ZUST", 'C', 50, 0}, {"DATUM", 'D', 8, 0},  {"ADR1", 'C', 30, 0},  {"ADR2", 'C', 30, 0},
    {"ADR3", 'C', 30, 0}, {"ADR4", 'C', 30, 0},  {"ADR5", 'C', 30, 0},  {"TITEL", 'C', 30, 0},
    {"NETTO", 'N', 8, 2}, {"MWST", 'N', 8, 2},   {"BRUTTO", 'N', 8, 2}, {"RNR", 'N', 12, 0},
    {"BANK", 'C', 90, 0}, {"NOTIZ", 'M', 10, 0},
};
// RNUM formats RNR with twelve places, the same form as LS2RNR of LSADAT2, so one search string
// finds the head and its lines. NAME is a tag on ADR1, not on a field called NAME, and it needs
// the search text in upper case.
constexpr TagSpec kLsdat1Tags[] = {
    {"RNUM", "str(RNR,12)", false},
    {"NAME", "upper(ADR1)", false},
};

// 89: LSDAT2
constexpr std::string_view kLsdat2Requests[] = {"LSDAT2"};
// There is no RNR, so a line does not say which delivery note it belongs to; only LSADAT2 can hold
// the lines of several notes side by side. ARTIKEL has N 20,4 like VL_AUFNR in BRKARTEI, with
// fifteen places before the point, and should be compared as text or decimal rather than as a
// double when it is long.
constexpr FieldSpec kLsdat2Fields[] = {
    {"ARTIKEL", 'N', 20, 4}, {"FILIALE", 'C', 2, 0}, {"MENGE", 'N', 5, 0},
    {"BEZEICH", 'C', 40, 0}, {"PREIS", 'N', 8, 2},   {"GESAMT", 'N', 8, 2},
};

// 90: LSADAT2
constexpr std::string_view kLsadat2Requests[] = {"LSADAT2"};
// RNR stands in front of the field names known from LSDAT2 and links each line to the RNR of an
// LSDAT1 layout row. It must be filled when a line is taken over, since LSDAT2 has no such field
// to copy from; the other six can be matched by name.
constexpr FieldSpec kLsadat2Fields[] = {
    {"RNR", 'N', 12, 0},     {"ARTIKEL", 'N', 20, 4}, {"FILIALE", 'C', 2, 0}, {"MENGE", 'N', 5, 0},
    {"BEZEICH", 'C', 40, 0}, {"PREIS", 'N', 7, 2},    {"GESAMT", 'N', 8, 2},
};
// All lines of one delivery note share the key, for example eight blanks and "4711" for RNR 4711.
// The tag does not order the lines within a note, as no line number is part of the key or the
// table.
constexpr TagSpec kLsadat2Tags[] = {
    {"LS2RNR", "str(RNR,12)", false},
};

// 100: BRPOSDRU
constexpr std::string_view kBrposdruRequests[] = {"BRPOSDRU"};
// Fifteen pairs of old and new position texts, four and thirteen characters wide, stand between
// NAME and BETRAG. The thirteen matches VL_KAPOS01 to VL_KAPOS15 in BRKARTEI and CLKARTEI, and
// fifteen times four is the 60 of VL_KAPOS. The number in the name has no leading zero here,
// unlike there: position 3 is POS3_NEU but VL_KAPOS03. A loop over both tables must form the two
// names differently. All old fields come before the new ones, so a pair lies fifteen fields apart.
constexpr FieldSpec kBrposdruFields[] = {
    {"NAME", 'C', 4, 0},       {"POS1_ALT", 'C', 4, 0},   {"POS2_ALT", 'C', 4, 0},
    {"POS3_ALT", 'C', 4, 0},   {"POS4_ALT", 'C', 4, 0},   {"POS5_ALT", 'C', 4, 0},
    {"POS6_ALT", 'C', 4, 0},   {"POS7_ALT", 'C', 4, 0},   {"POS8_ALT", 'C', 4, 0},
    {"POS9_ALT", 'C', 4, 0},   {"POS10_ALT", 'C', 4, 0},  {"POS11_ALT", 'C', 4, 0},
    {"POS12_ALT", 'C', 4, 0},  {"POS13_ALT", 'C', 4, 0},  {"POS14_ALT", 'C', 4, 0},
    {"POS15_ALT", 'C', 4, 0},  {"POS1_NEU", 'C', 13, 0},  {"POS2_NEU", 'C', 13, 0},
    {"POS3_NEU", 'C', 13, 0},  {"POS4_NEU", 'C', 13, 0},  {"POS5_NEU", 'C', 13, 0},
    {"POS6_NEU", 'C', 13, 0},  {"POS7_NEU", 'C', 13, 0},  {"POS8_NEU", 'C', 13, 0},
    {"POS9_NEU", 'C', 13, 0},  {"POS10_NEU", 'C', 13, 0}, {"POS11_NEU", 'C', 13, 0},
    {"POS12_NEU", 'C', 13, 0}, {"POS13_NEU", 'C', 13, 0}, {"POS14_NEU", 'C', 13, 0},
    {"POS15_NEU", 'C', 13, 0}, {"BETRAG", 'N', 20, 4},
};

// 101: BRBEIDRU
constexpr std::string_view kBrbeidruRequests[] = {"BRBEIDRU"};
// KUNSTPREIS1 to KUNSTPREIS5 differ only in their eleventh character, so the full names are
// needed: cut to ten characters, all five would read KUNSTPREIS. Each has a text partner with the
// same number, KUNSTTEXT1 to KUNSTTEXT5. Most prices are N 12,2, but DIFFPREIS and PREIS are N 7,2
// and end at 9999.99. DURCHMESS and DRUDAT are text, so a date has to be written out before it is
// stored.
constexpr FieldSpec kBrbeidruFields[] = {
    {"VNNR", 'N', 5, 0},         {"KANR", 'N', 5, 0},         {"ETPREIS", 'N', 12, 2},
    {"TONPREIS", 'N', 12, 2},    {"AUTOPREIS", 'N', 12, 2},   {"AUTOMPREIS", 'N', 12, 2},
    {"KUNSTPREIS1", 'N', 12, 2}, {"KUNSTPREIS2", 'N', 12, 2}, {"KUNSTPREIS3", 'N', 12, 2},
    {"KUNSTPREIS4", 'N', 12, 2}, {"KUNSTPREIS5", 'N', 12, 2}, {"KUNSTTEXT1", 'C', 30, 0},
    {"KUNSTTEXT2", 'C', 30, 0},  {"KUNSTTEXT3", 'C', 30, 0},  {"KUNSTTEXT4", 'C', 30, 0},
    {"KUNSTTEXT5", 'C', 30, 0},  {"DURCHMESS", 'C', 5, 0},    {"DIFFPREIS", 'N', 7, 2},
    {"PREIS", 'N', 7, 2},        {"ETTEXT", 'C', 30, 0},      {"TONTEXT", 'C', 30, 0},
    {"AUTOTEXT", 'C', 30, 0},    {"DRUDAT", 'C', 10, 0},      {"FASPREIS", 'N', 12, 2},
    {"BEMERKUNG", 'M', 10, 0},
};
// BBKDNR finds the rows of a VNNR, BBVKNR those of one order, with the same key forms as BRKDNR
// and BRVKNR in BRKARTEI. A key built for the order card can be used here without change.
constexpr TagSpec kBrbeidruTags[] = {
    {"BBKDNR", "str(VNNR,5)", false},
    {"BBVKNR", "STR(VNNR,5)+STR(KANR,5)", false},
};

// Each row joins the arrays above by position: number, request names, file name where given,
// fields, tags, step after a rebuild and a flag. The field arrays all have the same element type,
// as do the tag arrays, so the compiler accepts a row that pairs one table with another's lists;
// check the name stem when adding one. Numbers ascend with gaps, for example from 24 to 49, so a
// number is not an index into this array: table 49 stands at index 14. An empty brace in the tag
// place means a table without tags.
constexpr Entry kEntries[] = {
    {11, kBrkarteiRequests, "brkartei", kBrkarteiFields, kBrkarteiTags, AfterRebuild::Activate,
     false},
    {12, kBrrechdatRequests, "", kBrrechdatFields, kBrrechdatTags, AfterRebuild::Activate, false},
    {13, kBrrechposRequests, "", kBrrechposFields, kBrrechposTags, AfterRebuild::Activate, false},
    {14, kAshistoRequests, "ashisto", kAshistoFields, kAshistoTags, AfterRebuild::Activate, false},
    {15, kRganschRequests, "rgansch", kRganschFields, kRganschTags, AfterRebuild::Activate, false},
    {16, kClanpassRequests, "clanpass", kClanpassFields, kClanpassTags, AfterRebuild::Activate,
     false},
    {17, kClaboRequests, "clabo", kClaboFields, kClaboTags, AfterRebuild::Activate, false},
    {18, kClkarteiRequests, "clkartei", kClkarteiFields, kClkarteiTags, AfterRebuild::Activate,
     false},
    {19, kClplanRequests, "clplan", kClplanFields, kClplanTags, AfterRebuild::Activate, false},
    {20, kRpkarteiRequests, "rpkartei", kRpkarteiFields, kRpkarteiTags, AfterRebuild::Activate,
     false},
    {21, kRpleistRequests, "rpleist", kRpleistFields, kRpleistTags, AfterRebuild::Activate, false},
    {22, kRpneuRequests, "rpneu", kRpneuFields, kRpneuTags, AfterRebuild::Activate, false},
    {23, kClpflegeRequests, "clpflege", kClpflegeFields, kClpflegeTags, AfterRebuild::Activate,
     false},
    {24, kClinsenRequests, "clinsen", kClinsenFields, kClinsenTags, AfterRebuild::Activate, false},
    {49, kDfuerhRequests, "dfuerh", kDfuerhFields, kDfuerhTags, AfterRebuild::Activate, false},
    {50, kDfubestRequests, "dfubest", kDfubestFields, kDfubestTags, AfterRebuild::Activate, false},
    {51, kBedat1Requests, "bedat1", kBedat1Fields, {}, AfterRebuild::Activate, false},
    {52, kBedat2Requests, "bedat2", kBedat2Fields, {}, AfterRebuild::Activate, false},
    {88, kLsdat1Requests, "", kLsdat1Fields, kLsdat1Tags, AfterRebuild::Activate, false},
    {89, kLsdat2Requests, "lsdat2", kLsdat2Fields, {}, AfterRebuild::Activate, false},
    {90, kLsadat2Requests, "lsadat2", kLsadat2Fields, kLsadat2Tags, AfterRebuild::Activate, false},
    {100, kBrposdruRequests, "brposdru", kBrposdruFields, {}, AfterRebuild::Activate, false},
    {101, kBrbeidruRequests, "brbeidru", kBrbeidruFields, kBrbeidruTags, AfterRebuild::Activate,
     false},
};

}  // namespace

// Gives access to the entries from outside, since the arrays above are in an unnamed namespace and
// cannot be named elsewhere. The result is a view, not a copy. It stays valid for the whole run
// because the arrays have static storage, and its elements are const, so callers can read but not
// alter them.
std::span<const Entry> OrderEntries() {
  // The array converts to a span that takes its length from the array type, so a row added to
  // kEntries is included without a count to adjust.
  return kEntries;
}

}  // namespace catalog

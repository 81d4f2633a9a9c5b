// Catalog entries of the glass catalogue tables: lens suppliers, the older catalogue of types,
// prices, extras and colours, the newer catalogue family and the lens stock. The glass price list
// reorganisation uses these definitions as templates for the supplier price lists.
//
// Data only, in catalog order: per table its request names, fields (name, type letter,
// width, decimals) and index tags (name, key expression, direction), each in the order
// in which the table defines them. Names and key expressions are written exactly as the
// tables use them, letter case included.
#include "catalog/entry.h"

namespace catalog {
namespace {

// 53: GLASLAG
constexpr std::string_view kGlaslagRequests[] = {"GLASLAG"};
// SPH, CYL and ACH are text here, so calculations need a conversion first and comparisons follow
// characters, not values.
constexpr FieldSpec kGlaslagFields[] = {
    {"HERSTELLER", 'C', 20, 0}, {"AUFDAT", 'C', 10, 0}, {"TYP", 'C', 100, 0},
    {"DURCH", 'C', 5, 0},       {"FARBE", 'C', 10, 0},  {"ET", 'C', 10, 0},
    {"SPH", 'C', 6, 0},         {"CYL", 'C', 5, 0},     {"ACH", 'C', 3, 0},
};
// SPHCYL is 11 characters long, with CYL starting at character 7. If signs are stored, "+" sorts
// before "-" and "-0.50" before "-2.00", so the order is not numeric. The second tag is needed
// because a search on CYL alone cannot use a key that begins with SPH.
constexpr TagSpec kGlaslagTags[] = {
    {"SPHCYL", "SPH+CYL", false},
    {"CYL", "CYL", false},
};

// 59: GLASLIEF
constexpr std::string_view kGlasliefRequests[] = {"GLASLIEF"};
// The ART_ fields are true logicals, unlike the one-character text flags in the catalogue tables
// below. The five fields ending in DATEI give each supplier row its own names, limited to eight
// characters each.
constexpr FieldSpec kGlasliefFields[] = {
    {"HERSTELLER", 'C', 20, 0}, {"KUERZEL", 'C', 3, 0},    {"ART_E", 'L', 1, 0},
    {"ART_B", 'L', 1, 0},       {"ART_D", 'L', 1, 0},      {"ART_G", 'L', 1, 0},
    {"MAT1", 'C', 20, 0},       {"MAT2", 'C', 20, 0},      {"MAT3", 'C', 20, 0},
    {"MAT4", 'C', 20, 0},       {"MAT5", 'C', 20, 0},      {"MAT6", 'C', 20, 0},
    {"MAT7", 'C', 20, 0},       {"MAT8", 'C', 20, 0},      {"MAT9", 'C', 20, 0},
    {"TYPDATEI", 'C', 8, 0},    {"PREISDATEI", 'C', 8, 0}, {"ZUSDATEI", 'C', 8, 0},
    {"AUFDATEI", 'C', 8, 0},    {"FARBDATEI", 'C', 8, 0},  {"FORMAT", 'C', 1, 0},
    {"DFUE", 'C', 1, 0},        {"DFUEPFAD", 'C', 30, 0},  {"DFUEFILE", 'C', 12, 0},
    {"DFUERUN", 'C', 20, 0},    {"PASSWORT", 'C', 8, 0},   {"KUNR", 'C', 8, 0},
};
// Tag and field share the name HERSTELLER, but the key is the upper-cased value, so a search must
// upper-case its text.
constexpr TagSpec kGlasliefTags[] = {
    {"HERSTELLER", "upper(hersteller)", false},
};

// 61: GLTYP
constexpr std::string_view kGltypRequests[] = {"GLTYP"};
// The type code is split into CODE1 and CODE2 of three characters each. The FAKTOR fields with 5,2
// hold at most 99.99, and BRECHINDEX with 5,3 at most 9.999.
constexpr FieldSpec kGltypFields[] = {
    {"CODE1", 'C', 3, 0},      {"CODE2", 'C', 3, 0},      {"BEZ", 'C', 50, 0},
    {"STAERKEN", 'C', 1, 0},   {"AUSGLEICH", 'C', 1, 0},  {"STANDARD", 'C', 1, 0},
    {"MATERIAL", 'C', 1, 0},   {"BRECHINDEX", 'N', 5, 3}, {"SPEZGEW", 'N', 4, 2},
    {"SPHAERISCH", 'C', 1, 0}, {"STAR", 'C', 1, 0},       {"FARBE", 'C', 1, 0},
    {"NAHTEIL", 'C', 1, 0},    {"BEM", 'C', 20, 0},       {"HTYP", 'C', 15, 0},
    {"EV", 'C', 1, 0},         {"FAKTOR0", 'N', 5, 2},    {"FAKTOR2", 'N', 5, 2},
    {"FAKTOR4", 'N', 5, 2},    {"FAKTOR6", 'N', 5, 2},    {"FAKTORM0", 'N', 5, 2},
    {"FAKTORM2", 'N', 5, 2},   {"FAKTORM4", 'N', 5, 2},   {"FAKTORM6", 'N', 5, 2},
};
// Padding keeps the code halves apart: "A" with "BC" does not equal "AB" with "C". GLIND formats
// the index with three decimals, so 1.5 becomes "1.500" and the key has seven characters. The
// decimals must be given, or indices such as 1.5 and 1.6 could not be told apart reliably.
constexpr TagSpec kGltypTags[] = {
    {"GLCOD", "code1+code2", false},
    {"GLIND", "staerken+material+str(brechindex,5,3)", false},
    {"GLBEZ", "upper(bez)", false},
};

// 62: GLPREIS
constexpr std::string_view kGlpreisRequests[] = {"GLPREIS"};
// Prices are text of five characters, so they have to be converted before adding or comparing: as
// text, "95" is greater than "100". CODE1 and CODE2 have the same widths as in GLTYP.
constexpr FieldSpec kGlpreisFields[] = {
    {"CODE1", 'C', 3, 0}, {"CODE2", 'C', 3, 0}, {"DRM", 'C', 5, 0},    {"ELI", 'C', 1, 0},
    {"LB", 'C', 1, 0},    {"SPH", 'C', 2, 0},   {"EKT0", 'C', 5, 0},   {"EKT2", 'C', 5, 0},
    {"EKT4", 'C', 5, 0},  {"EKT6", 'C', 5, 0},  {"VKT0", 'C', 5, 0},   {"VKT2", 'C', 5, 0},
    {"VKT4", 'C', 5, 0},  {"VKT6", 'C', 5, 0},  {"HPREIS", 'C', 5, 0},
};
// GPIND builds the same six characters as GLCOD in GLTYP, so a type's key also finds its prices.
// Rows that differ only in DRM or SPH share it, so a reader has to step on through equal keys.
// GPIND2 leaves out CODE2 and has 3+5+2, that is ten characters.
constexpr TagSpec kGlpreisTags[] = {
    {"GPIND", "code1+code2", false},
    {"GPIND2", "code1+drm+sph", false},
};

// 63: GLZU
constexpr std::string_view kGlzuRequests[] = {"GLZU"};
// CODE is one field of six characters here, as wide as CODE1 and CODE2 together.
constexpr FieldSpec kGlzuFields[] = {
    {"CODE", 'C', 6, 0},  {"BEZ", 'C', 40, 0}, {"MAT", 'C', 1, 0}, {"ET", 'C', 1, 0},
    {"COLOR", 'C', 1, 0}, {"EK", 'C', 5, 0},   {"VK", 'C', 5, 0},  {"AUFSCHLAG", 'C', 1, 0},
};
// GZIND1 has three characters and GZIND2 two, one per field. The order within the key matters: a
// partial search can fix ET alone or ET with COLOR, but not MAT alone.
constexpr TagSpec kGlzuTags[] = {
    {"GZIND1", "et+color+mat", false},
    {"GZIND2", "aufschlag+mat", false},
    {"GZCODE", "code", false},
};

// 64: GLFARB
constexpr std::string_view kGlfarbRequests[] = {"GLFARB"};
// CODE has no index here, so finding the colours of a code means reading through the table.
constexpr FieldSpec kGlfarbFields[] = {
    {"FARBCODE", 'C', 3, 0},
    {"CODE", 'C', 6, 0},
    {"BEZ", 'C', 25, 0},
    {"ABSORB", 'C', 4, 0},
};

// 65: GL6KOPF
constexpr std::string_view kGl6kopfRequests[] = {"GL6KOPF"};
// TEXT is a fixed 200 characters rather than a memo, so longer text does not fit and shorter text
// still occupies the full width.
constexpr FieldSpec kGl6kopfFields[] = {
    {"NAME", 'C', 30, 0},
    {"TEXT", 'C', 200, 0},
};

// 66: GL6TYP
constexpr std::string_view kGl6typRequests[] = {"GL6TYP"};
// CODE replaces the CODE1 and CODE2 pair of GLTYP, and BRECHINDEX has four decimals instead of
// three. The one-character flags are text, so code must compare characters instead of testing a
// logical.
constexpr FieldSpec kGl6typFields[] = {
    {"CODE", 'C', 6, 0},      {"BEZ", 'C', 40, 0},       {"LAB", 'D', 8, 0},
    {"LBIS", 'D', 8, 0},      {"STAERKEN", 'C', 1, 0},   {"AUSGLEICH", 'C', 1, 0},
    {"AUSGKONDG", 'C', 3, 0}, {"AUSGKONDB", 'C', 3, 0},  {"STANDARD", 'C', 1, 0},
    {"MATERIAL", 'C', 1, 0},  {"BRECHINDEX", 'N', 6, 4}, {"SPEZGEW", 'N', 4, 2},
    {"ABBEZAHL", 'N', 5, 2},  {"SPHAERISCH", 'C', 1, 0}, {"LENTIGLAS", 'C', 1, 0},
    {"ET", 'C', 1, 0},        {"FARBE", 'C', 1, 0},      {"PHOTOTROP", 'C', 1, 0},
    {"HSCHICHT", 'C', 1, 0},  {"CLSCHICHT", 'C', 1, 0},  {"UVSCHICHT", 'C', 1, 0},
    {"VERSP", 'C', 1, 0},     {"MDM", 'C', 1, 0},        {"ABW_DM", 'C', 1, 0},
    {"ABW_DICKE", 'C', 1, 0}, {"VERSICH", 'C', 1, 0},    {"PRISMA", 'C', 1, 0},
    {"FILTER", 'C', 1, 0},    {"EIN_STR", 'C', 1, 0},    {"UVKANTE", 'C', 1, 0},
    {"UVA_TRANS", 'N', 5, 2}, {"UVB_TRANS", 'N', 5, 2},  {"GARANTIE", 'C', 1, 0},
    {"EINGLAS", 'C', 1, 0},   {"TRAVELER", 'C', 1, 0},   {"SORTIERUNG", 'C', 3, 0},
    {"BEM", 'C', 20, 0},      {"FILTER_KAT", 'C', 1, 0}, {"OFFICEGLAS", 'C', 1, 0},
};
// The tag names equal those of GLTYP, but GLIND formats 1.5 as "1.5000", making eight characters
// instead of seven. A search text from the older catalogue does not match; the length and decimals
// must follow BRECHINDEX.
constexpr TagSpec kGl6typTags[] = {
    {"GLCOD", "code", false},
    {"GLIND", "staerken+material+str(brechindex,6,4)", false},
    {"GLBEZ", "upper(bez)", false},
};

// 67: GL6RANGE
constexpr std::string_view kGl6rangeRequests[] = {"GL6RANGE"};
// Limits such as STHSVON and STHSBIS are text and need converting before a value is tested against
// them. HCSCH1 to HCSCH5 are as wide as CODE in GL6OPT, and LBINDEX is as wide as in GL6PREIS.
constexpr FieldSpec kGl6rangeFields[] = {
    {"CODE", 'C', 6, 0},     {"DURCHM", 'C', 4, 0},  {"ELLIP", 'C', 1, 0},   {"STHSVON", 'C', 6, 0},
    {"STHSBIS", 'C', 6, 0},  {"ZYLVON", 'C', 5, 0},  {"ZYLBIS", 'C', 5, 0},  {"ZYLSHSV", 'C', 3, 0},
    {"ZYLSHSB", 'C', 3, 0},  {"PRISMA", 'C', 4, 0},  {"VONADD", 'C', 4, 0},  {"BISADD", 'C', 4, 0},
    {"ADDSTUFE", 'C', 1, 0}, {"HCSCH1", 'C', 6, 0},  {"HCSCH2", 'C', 6, 0},  {"HCSCH3", 'C', 6, 0},
    {"HCSCH4", 'C', 6, 0},   {"HCSCH5", 'C', 6, 0},  {"VKHCSCH", 'C', 1, 0}, {"LAB", 'D', 8, 0},
    {"LBIS", 'D', 8, 0},     {"LAGGLAS", 'C', 1, 0}, {"LZEIT", 'C', 3, 0},   {"NGEF", 'C', 1, 0},
    {"BONUS", 'C', 1, 0},    {"DFURAB", 'C', 1, 0},  {"ONLINE", 'C', 1, 0},  {"LBINDEX", 'C', 3, 0},
    {"KLDURCHM", 'C', 4, 0}, {"ABSTUF", 'C', 2, 0},
};
// Only CODE is in the key, so ranges of one code that differ in DURCHM share it. A reader must go
// through the equal keys and check the other fields itself.
constexpr TagSpec kGl6rangeTags[] = {
    {"GLCOD", "code", false},
};

// 68: GL6GEO
constexpr std::string_view kGl6geoRequests[] = {"GL6GEO"};
// CODE, DURCHM, ELLIP, STHSVON and STHSBIS have the same type and width as in GL6RANGE, so they
// can be compared as text without padding or cutting. Change them in both tables together.
constexpr FieldSpec kGl6geoFields[] = {
    {"CODE", 'C', 6, 0},     {"DURCHM", 'C', 4, 0},   {"ELLIP", 'C', 1, 0},
    {"STHSVON", 'C', 6, 0},  {"STHSBIS", 'C', 6, 0},  {"EXDMVERT", 'C', 4, 0},
    {"EXDMHOR", 'C', 4, 0},  {"NT", 'C', 1, 0},       {"ABVERTFB", 'C', 5, 0},
    {"ABHORFB", 'C', 5, 0},  {"ABVERTR", 'C', 5, 0},  {"ABHORTR", 'C', 5, 0},
    {"ABVERNT", 'C', 5, 0},  {"UNTRADNT", 'C', 4, 0}, {"OBRADNT", 'C', 4, 0},
    {"BRNT", 'C', 4, 0},     {"HONT", 'C', 4, 0},     {"HOZT", 'C', 4, 0},
    {"VERABZKF", 'C', 4, 0}, {"ZENTR", 'C', 1, 0},    {"MAXVABNT", 'C', 4, 0},
    {"MINVABNT", 'C', 4, 0}, {"MAXHABNT", 'C', 4, 0}, {"MINHABNT", 'C', 4, 0},
};
// As in GL6RANGE, DURCHM and ELLIP are outside the key, so finding the code is only the first step
// towards the matching row.
constexpr TagSpec kGl6geoTags[] = {
    {"GLCOD", "code", false},
};

// 69: GL6PREIS
constexpr std::string_view kGl6preisRequests[] = {"GL6PREIS"};
// Five price columns of seven characters each are text, as in GL6OPPRI. A price depends on DURCHM,
// ELLIP, SPHGRU, CYLGRU and LBINDEX besides CODE.
constexpr FieldSpec kGl6preisFields[] = {
    {"CODE", 'C', 6, 0},   {"DURCHM", 'C', 4, 0},  {"ELLIP", 'C', 1, 0},  {"SPHGRU", 'C', 2, 0},
    {"CYLGRU", 'C', 2, 0}, {"LBINDEX", 'C', 3, 0}, {"PREIS1", 'C', 7, 0}, {"PREIS2", 'C', 7, 0},
    {"PREIS3", 'C', 7, 0}, {"PREIS4", 'C', 7, 0},  {"PREIS5", 'C', 7, 0},
};
// The key covers just the code. The first hit is therefore not necessarily the wanted price:
// SPHGRU, CYLGRU and the other fields have to be compared row by row.
constexpr TagSpec kGl6preisTags[] = {
    {"GLCOD", "code", false},
};

// 70: GL6OPT
constexpr std::string_view kGl6optRequests[] = {"GL6OPT"};
// Some names resemble those in GL6TYP but differ: LVON for LAB, PHOTOTR for PHOTOTROP, HSCHICH for
// HSCHICHT. UVKANTE is three characters wide instead of one, and UVATRANS is text where UVA_TRANS
// is a number. Code written for one table cannot address the other by the same names.
constexpr FieldSpec kGl6optFields[] = {
    {"CODE", 'C', 6, 0},     {"BEZ", 'C', 40, 0},     {"LVON", 'D', 8, 0},
    {"LBIS", 'D', 8, 0},     {"STANDARD", 'C', 1, 0}, {"SILIKAT", 'C', 1, 0},
    {"KUNSTST", 'C', 1, 0},  {"POLYCAR", 'C', 1, 0},  {"TRIVEX", 'C', 1, 0},
    {"ET", 'C', 1, 0},       {"FARBE", 'C', 1, 0},    {"PHOTOTR", 'C', 1, 0},
    {"HSCHICH", 'C', 1, 0},  {"CSCHICH", 'C', 1, 0},  {"UVSCH", 'C', 1, 0},
    {"VERSP", 'C', 1, 0},    {"ENDRAND", 'C', 1, 0},  {"ABDM", 'C', 1, 0},
    {"ABDICKE", 'C', 1, 0},  {"ABDURCH", 'C', 1, 0},  {"ABADD", 'C', 1, 0},
    {"ABFORM", 'C', 1, 0},   {"WIRK", 'C', 1, 0},     {"DEZENT", 'C', 1, 0},
    {"PRISHOEH", 'C', 1, 0}, {"MATT", 'C', 1, 0},     {"BESCH", 'C', 1, 0},
    {"BIGLAS", 'C', 1, 0},   {"ASSEN", 'C', 1, 0},    {"BONUS", 'C', 1, 0},
    {"VERS", 'C', 1, 0},     {"EIN_STR", 'C', 1, 0},  {"FILTER", 'C', 1, 0},
    {"UVKANTE", 'C', 3, 0},  {"UVATRANS", 'C', 4, 0}, {"UVBTRANS", 'C', 4, 0},
    {"GGHSVON", 'C', 5, 0},  {"GGHSBIS", 'C', 5, 0},  {"DMVON", 'C', 2, 0},
    {"DMBIS", 'C', 2, 0},    {"SORTIER", 'C', 3, 0},  {"KURZBEZ", 'C', 15, 0},
    {"FILTBEL", 'C', 1, 0},  {"ONLINE", 'C', 1, 0},
};
// CODE is indexed without upper, as in the other GL6 tables, so the code must be sought in its
// stored letter case.
constexpr TagSpec kGl6optTags[] = {
    {"GLCOD", "code", false},
};

// 71: GL6OPCOL
constexpr std::string_view kGl6opcolRequests[] = {"GL6OPCOL"};
// FARBE has three characters and SCHICHT six, the latter as wide as CODE in GL6OPT. The RGB parts
// are three-character text, enough for 0 to 255, and need converting before use as numbers.
constexpr FieldSpec kGl6opcolFields[] = {
    {"FARBE", 'C', 3, 0},    {"SCHICHT", 'C', 6, 0},  {"BEZ", 'C', 40, 0},
    {"ABSOBEN", 'C', 2, 0},  {"ABSUNTEN", 'C', 2, 0}, {"RGBROOB", 'C', 3, 0},
    {"RGBROMI", 'C', 3, 0},  {"RGBROUN", 'C', 3, 0},  {"RGBGROB", 'C', 3, 0},
    {"RGBGRMI", 'C', 3, 0},  {"RGBGRUN", 'C', 3, 0},  {"RGBBLOB", 'C', 3, 0},
    {"RGBBLMI", 'C', 3, 0},  {"RGBBLUN", 'C', 3, 0},  {"EIN_STR", 'C', 1, 0},
    {"FILTER", 'C', 1, 0},   {"UVKANTE", 'C', 3, 0},  {"UVATRANS", 'C', 4, 0},
    {"UVBTRANS", 'C', 4, 0},
};
// The tag is called GLCOD although its key is SCHICHT. Rows with different FARBE values share a
// key, so the colour has to be checked after the search.
constexpr TagSpec kGl6opcolTags[] = {
    {"GLCOD", "schicht", false},
};

// 72: GL6OPPRI
constexpr std::string_view kGl6oppriRequests[] = {"GL6OPPRI"};
// PREIS1 to PREIS5 match the width in GL6PREIS, so both kinds of price can go through the same
// conversion.
constexpr FieldSpec kGl6oppriFields[] = {
    {"SCHICHT", 'C', 6, 0}, {"GG", 'C', 6, 0},      {"SPHTOR", 'C', 1, 0},  {"EINMEHR", 'C', 1, 0},
    {"SILIKAT", 'C', 1, 0}, {"KUNSTST", 'C', 1, 0}, {"POLYCAR", 'C', 1, 0}, {"TRIVEX", 'C', 1, 0},
    {"PREIS1", 'C', 7, 0},  {"PREIS2", 'C', 7, 0},  {"PREIS3", 'C', 7, 0},  {"PREIS4", 'C', 7, 0},
    {"PREIS5", 'C', 7, 0},
};
// Here too GLCOD means SCHICHT. GG is not in the key, so prices for different GG values lie under
// one key and must be told apart by the reader.
constexpr TagSpec kGl6oppriTags[] = {
    {"GLCOD", "schicht", false},
};

// 73: GL6COMBI
constexpr std::string_view kGl6combiRequests[] = {"GL6COMBI"};
// HCSCH1 to HCSCH3 allow up to three entries per row, against five such fields in GL6RANGE.
constexpr FieldSpec kGl6combiFields[] = {
    {"GG", 'C', 6, 0},     {"LIEFER", 'C', 1, 0}, {"HCSCH1", 'C', 6, 0},
    {"HCSCH2", 'C', 6, 0}, {"HCSCH3", 'C', 6, 0}, {"HCFARB", 'C', 3, 0},
};
// GLCOD indexes GG in this table. A search by HCSCH1 or HCFARB finds no index and needs a pass
// over the rows.
constexpr TagSpec kGl6combiTags[] = {
    {"GLCOD", "gg", false},
};

// 74: GL6INFO
constexpr std::string_view kGl6infoRequests[] = {"GL6INFO"};
// Each row carries up to 250 characters in INFZEIL, with ZNR as a three-character text field.
// INFTYP is two wide here but one in GL6OECOD.
constexpr FieldSpec kGl6infoFields[] = {
    {"PTYP", 'C', 1, 0}, {"HCGLAS", 'C', 6, 0},    {"INFTYP", 'C', 2, 0},
    {"ZNR", 'C', 3, 0},  {"INFZEIL", 'C', 250, 0},
};
// ZNR and INFTYP are not in the key, so the index does not order rows of one HCGLAS by them; code
// that depends on that order has to establish it itself.
constexpr TagSpec kGl6infoTags[] = {
    {"GLCOD", "hcglas", false},
};

// 75: GL6OECOD
constexpr std::string_view kGl6oecodRequests[] = {"GL6OECOD"};
// CODE is 20 characters wide here, not six as in the other GL6 tables, so its values need not fit
// into their CODE fields.
constexpr FieldSpec kGl6oecodFields[] = {
    {"PTYP", 'C', 1, 0},
    {"HCGLAS", 'C', 6, 0},
    {"INFTYP", 'C', 1, 0},
    {"CODE", 'C', 20, 0},
};
// The search runs from HCGLAS to CODE. The opposite direction has no index.
constexpr TagSpec kGl6oecodTags[] = {
    {"GLCOD", "hcglas", false},
};

// 76: GL6ORDER
constexpr std::string_view kGl6orderRequests[] = {"GL6ORDER"};
// PTYP and HCGLAS open this table with the same widths as in GL6INFO, GL6OECOD, GL6PGRU and
// GL6CSUBST.
constexpr FieldSpec kGl6orderFields[] = {
    {"PTYP", 'C', 1, 0},
    {"HCGLAS", 'C', 6, 0},
    {"FTYP", 'C', 4, 0},
    {"PRIOR", 'C', 1, 0},
};
// PRIOR is outside the key, so rows of one HCGLAS do not come out in order of PRIOR.
constexpr TagSpec kGl6orderTags[] = {
    {"GLCOD", "hcglas", false},
};

// 77: GL6PGRU
constexpr std::string_view kGl6pgruRequests[] = {"GL6PGRU"};
// NAME has 30 characters and is not indexed, so rows are reached through HCGLAS.
constexpr FieldSpec kGl6pgruFields[] = {
    {"PTYP", 'C', 1, 0},
    {"HCGLAS", 'C', 6, 0},
    {"NAME", 'C', 30, 0},
};
// PTYP is not part of the key; equal HCGLAS values with different PTYP fall together, and the
// reader must check PTYP.
constexpr TagSpec kGl6pgruTags[] = {
    {"GLCOD", "hcglas", false},
};

// 78: GL6CSUBST
constexpr std::string_view kGl6csubstRequests[] = {"GL6CSUBST"};
// HCGLASN1 to HCGLASN3 are as wide as HCGLAS, so a value taken from them can be used as a search
// key without cutting.
constexpr FieldSpec kGl6csubstFields[] = {
    {"PTYP", 'C', 1, 0},     {"HCGLAS", 'C', 6, 0},   {"AKTION", 'C', 1, 0},
    {"HCGLASN1", 'C', 6, 0}, {"HCGLASN2", 'C', 6, 0}, {"HCGLASN3", 'C', 6, 0},
};
// Only HCGLAS is indexed, so rows cannot be found through HCGLASN1 to HCGLASN3 without reading the
// table.
constexpr TagSpec kGl6csubstTags[] = {
    {"GLCOD", "hcglas", false},
};

// GLFARB and GL6KOPF have no tags and pair the empty list with AfterRebuild::None; the others use
// Activate. Adding a tag to one of those two means changing both values. The numbers skip 54 to 58
// and 60, so look entries up by number, not by index. The anonymous namespace lets this array
// share its name with the one in the customer file.
constexpr Entry kEntries[] = {
    {53, kGlaslagRequests, "glaslag", kGlaslagFields, kGlaslagTags, AfterRebuild::Activate, false},
    {59, kGlasliefRequests, "glaslief", kGlasliefFields, kGlasliefTags, AfterRebuild::Activate,
     false},
    {61, kGltypRequests, "gltyp", kGltypFields, kGltypTags, AfterRebuild::Activate, false},
    {62, kGlpreisRequests, "glpreis", kGlpreisFields, kGlpreisTags, AfterRebuild::Activate, false},
    {63, kGlzuRequests, "glzu", kGlzuFields, kGlzuTags, AfterRebuild::Activate, false},
    {64, kGlfarbRequests, "glfarb", kGlfarbFields, {}, AfterRebuild::None, false},
    {65, kGl6kopfRequests, "gl6kopf", kGl6kopfFields, {}, AfterRebuild::None, false},
    {66, kGl6typRequests, "gl6typ", kGl6typFields, kGl6typTags, AfterRebuild::Activate, false},
    {67, kGl6rangeRequests, "gl6range", kGl6rangeFields, kGl6rangeTags, AfterRebuild::Activate,
     false},
    {68, kGl6geoRequests, "gl6geo", kGl6geoFields, kGl6geoTags, AfterRebuild::Activate, false},
    {69, kGl6preisRequests, "gl6preis", kGl6preisFields, kGl6preisTags, AfterRebuild::Activate,
     false},
    {70, kGl6optRequests, "gl6opt", kGl6optFields, kGl6optTags, AfterRebuild::Activate, false},
    {71, kGl6opcolRequests, "gl6opcol", kGl6opcolFields, kGl6opcolTags, AfterRebuild::Activate,
     false},
    {72, kGl6oppriRequests, "gl6oppri", kGl6oppriFields, kGl6oppriTags, AfterRebuild::Activate,
     false},
    {73, kGl6combiRequests, "gl6combi", kGl6combiFields, kGl6combiTags, AfterRebuild::Activate,
     false},
    {74, kGl6infoRequests, "gl6info", kGl6infoFields, kGl6infoTags, AfterRebuild::Activate, false},
    {75, kGl6oecodRequests, "gl6oecod", kGl6oecodFields, kGl6oecodTags, AfterRebuild::Activate,
     false},
    {76, kGl6orderRequests, "gl6order", kGl6orderFields, kGl6orderTags, AfterRebuild::Activate,
     false},
    {77, kGl6pgruRequests, "gl6pgru", kGl6pgruFields, kGl6pgruTags, AfterRebuild::Activate, false},
    {78, kGl6csubstRequests, "gl6csubst", kGl6csubstFields, kGl6csubstTags, AfterRebuild::Activate,
     false},
};

}  // namespace

// Hands out a read-only view in catalog order without copying. The definitions are constants, so a
// caller that needs a variation, such as another table name, has to build its own Entry instead of
// changing one here.
std::span<const Entry> GlassEntries() {
  return kEntries;
}

}  // namespace catalog

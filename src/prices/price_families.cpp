/*
 * Ties each supplier file to the central table it is modelled on and to its index tags, as
 * constant rows. ReorganiseFamily applies a row's member pointer to its PriceTables object to
 * reach the template, then walks the tag span in order. The spans only refer to the tag arrays, so
 * those must outlive the rows, as constants at namespace scope do.
 */
#include "prices/price_families.h"

#include "prices/price_tables.h"

namespace prices {

namespace {

// str(brechindex,5,3) turns the number into five characters with three decimals so that it can be
// joined to the text fields: 1.5 becomes "1.500".
constexpr PriceTag kTypTags[] = {
    {"GLCOD", "code1+code2"},
    {"GLIND", "staerken+material+str(brechindex,5,3)"},
    {"GLBEZ", "upper(bez)"},
};
constexpr PriceTag kPreisTags[] = {{"gpind", "code1+code2"}};
constexpr PriceTag kZuTags[] = {
    {"GZIND1", "et+color+mat"},
    {"GZIND2", "aufschlag+mat"},
    {"GZCODE", "code"},
};
constexpr PriceTag k6TypTags[] = {
    {"GLCOD", "code"},
    {"GLIND", "staerken+material+str(brechindex,5,3)"},
    {"GLBEZ", "upper(bez)"},
};
// Shared by families 7 to 10, so another key here changes the index of all four.
constexpr PriceTag kByCode[] = {{"GLCOD", "code"}};
constexpr PriceTag kBySchicht[] = {{"GLCOD", "schicht"}};
constexpr PriceTag kByGg[] = {{"GLCOD", "gg"}};
constexpr PriceTag kByHcglas[] = {{"GLCOD", "hcglas"}};

using T = PriceTables;

// With the code "abc", row 11 gives the supplier file "abc6oCol.dbf" and the backup
// "abc6ocol.dbf".
constexpr PriceFamily kFamilies[] = {
    {1, "typ", "typ", &T::GTTable, "GLTYP.DBF", kTypTags, false},
    {2, "preis", "preis", &T::GPTable, "GLPREIS.DBF", kPreisTags, false},
    {3, "col", "col", &T::GFTable, "GLFARB.DBF", {}, false},
    {4, "zu", "zu", &T::GZTable, "GLZU.DBF", kZuTags, false},
    {5, "6kopf", "6kopf", &T::G6Head, "GL6KOPF.DBF", {}, true},
    {6, "6typ", "6typ", &T::G6Typ, "GL6TYP.DBF", k6TypTags, true},
    {7, "6range", "6range", &T::G6Range, "GL6RANGE.DBF", kByCode, true},
    {8, "6geo", "6geo", &T::G6Geo, "GL6Geo.DBF", kByCode, true},
    {9, "6preis", "6preis", &T::G6Preis, "GL6PREIS.DBF", kByCode, true},
    {10, "6opt", "6opt", &T::G6Opt, "GL6OPT.DBF", kByCode, true},
    // Both spellings name the same files; names are matched without regard to case.
    {11, "6oCol", "6ocol", &T::G6oCol, "GL6OPCOL.DBF", kBySchicht, true},
    {12, "6opreis", "6opreis", &T::G6oPreis, "GL6OPPRI.DBF", kBySchicht, true},
    {13, "6combi", "6combi", &T::G6Combi, "GL6COMBI.DBF", kByGg, true},
    {14, "6pgru", "6pgru", &T::G6PGru, "GL6PGRU.DBF", kByHcglas, true},
    {15, "6csubst", "6csubst", &T::G6CSubst, "GL6CSUBST.DBF", kByHcglas, true},
    {16, "6info", "6info", &T::G6Info, "GL6INFO.DBF", kByHcglas, true},
    {17, "6oecod", "6oecod", &T::G6OeCod, "GL6OECOD.DBF", kByHcglas, true},
    {18, "6ord", "6ord", &T::G6Ord, "GL6ORDER.DBF", kByHcglas, true},
};

}  // namespace

std::span<const PriceFamily> Families() {
  return kFamilies;
}

}  // namespace prices

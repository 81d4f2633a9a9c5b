// The index of all catalog entries in catalog order, typed apart from the entries
// themselves: number, request names, file stem (empty: the request name), number of fields
// and tags, the step after a rebuild and the group whose source holds the entry.
#pragma once

#include <span>
#include <string_view>

#include "catalog/entry.h"

namespace catalog_test {

// The group test in catalog_index_test.cpp takes the rows marked with one group, in row order, and
// compares their numbers with what that group's function returns. It does so just for the groups
// in its own list, so a new enumerator needs a line there too, or rows marked with it are left out
// of that comparison. A group need not be one unbroken run: kGlass marks rows 53, 59 and 61 to 78.
enum class Group { kCustomers, kOrders, kArticles, kCash, kGlass, kSettings };

// Rows are filled by position, so the order of the members is part of the table's format. fields
// and tags are both int: swapping the two declarations would still compile and turn the 64 fields
// and 10 tags of ARTIKEL into 10 fields and 64 tags.
struct IndexRow {
  // Counts from 1 without gaps, so that kIndex[i] holds i + 1. The lookup test relies on it when
  // it takes Entries()[row.number - 1] as the address FindEntry must return; a row inserted in the
  // middle means renumbering the rows after it.
  int number;
  // Names are upper case, as FindEntry expects them, and in the entry's own order, since the lists
  // are compared element by element. Slots without an initializer become empty views, which
  // RequestsOf skips, so the ARTIKEL row yields one name. The first slot also decides the expected
  // branch step, which is true just for the row that starts with VARDAT.
  std::string_view requests[3];  // unused slots empty
  // Compared with its letter case, so CHRONIK and Gutschein stand here as the entries spell them.
  // Empty in nine rows, where the file takes the upper-case request name, as KUNDETT.dbf does for
  // the request kundett.
  std::string_view stem;
  // Some counts hang together: ARTETT2 has the 64 fields of ARTIKEL less 4, so 60, and CLINSEN the
  // 25 of CLPFLEGE plus 1, so 26.
  int fields;
  // Must be 0 where the step is kNone, which the structure test demands of the entries. The
  // reverse does not hold: BEDAT1 has no tags and is still kActivate.
  int tags;
  // The structure test counts the entries by this value: 19 None, 88 Activate and 11 ReopenShared,
  // together 118. Moving an entry to another step means changing those figures as well as the row
  // here.
  catalog::AfterRebuild after;
  Group group;
};

constexpr auto kNone = catalog::AfterRebuild::None;
constexpr auto kActivate = catalog::AfterRebuild::Activate;
// After ErstelleDatei this step leaves TempTable open but not exclusive, as its test expects for
// kudoku and mailvers; bank with None and arzt with Activate stay exclusive.
constexpr auto kReopenShared = catalog::AfterRebuild::ReopenShared;

// The size comes from the rows, 118 of them, and must equal the number of catalog entries, which
// is asserted before both are walked in step. Together the rows hold 129 request names, one each
// plus 11 further ones, and that is also the number of tables the run over an empty data folder
// expects. Row 8 reads: three request names, no fixed stem, 89 fields, 9 tags, activate after a
// rebuild, held by the customer source.
inline constexpr IndexRow kIndex[] = {
    {1, {"ARTIKEL"}, "artikel", 64, 10, kReopenShared, Group::kArticles},
    {2, {"ARTETT"}, "artett", 1, 0, kNone, Group::kArticles},
    {3, {"ARTETT2"}, "artett2", 60, 0, kNone, Group::kArticles},
    {4, {"ADRETT"}, "adrett", 2, 0, kNone, Group::kArticles},
    {5, {"ADRETT2"}, "adrett2", 7, 0, kNone, Group::kArticles},
    {6, {"BOSSVORG"}, "bossvorg", 3, 1, kActivate, Group::kCash},
    {7, {"ARZT"}, "arzt", 10, 2, kActivate, Group::kCustomers},
    {8, {"AUFKUND", "KUNDETT", "BONUSKUND"}, "", 89, 9, kActivate, Group::kCustomers},
    {9, {"BRIEFE"}, "briefe", 3, 2, kActivate, Group::kCustomers},
    {10, {"AUFNAM"}, "aufnam", 2, 1, kActivate, Group::kCustomers},
    {11, {"BRKARTEI"}, "brkartei", 281, 13, kActivate, Group::kOrders},
    {12, {"BRRECHDAT", "FAKDAT1"}, "", 70, 4, kActivate, Group::kOrders},
    {13, {"BRRECHPOS", "FAKDAT2"}, "", 4, 1, kActivate, Group::kOrders},
    {14, {"ASHISTO"}, "ashisto", 6, 1, kActivate, Group::kOrders},
    {15, {"RGANSCH"}, "rgansch", 8, 1, kActivate, Group::kOrders},
    {16, {"CLANPASS"}, "clanpass", 59, 6, kActivate, Group::kOrders},
    {17, {"CLABO"}, "clabo", 14, 1, kActivate, Group::kOrders},
    {18, {"CLKARTEI"}, "clkartei", 107, 3, kActivate, Group::kOrders},
    {19, {"CLPLAN"}, "clplan", 7, 1, kActivate, Group::kOrders},
    {20, {"RPKARTEI"}, "rpkartei", 21, 4, kActivate, Group::kOrders},
    {21, {"RPLEIST"}, "rpleist", 5, 2, kActivate, Group::kOrders},
    {22, {"RPNEU"}, "rpneu", 4, 1, kActivate, Group::kOrders},
    {23, {"CLPFLEGE"}, "clpflege", 25, 5, kActivate, Group::kOrders},
    {24, {"CLINSEN"}, "clinsen", 26, 5, kActivate, Group::kOrders},
    {25, {"HANDELWA"}, "", 29, 7, kActivate, Group::kArticles},
    {26, {"SCHMUCKDAT", "UHRENDAT", "SCHMUCKETT"}, "", 34, 5, kActivate, Group::kArticles},
    {27, {"HWETT"}, "hwett", 28, 0, kNone, Group::kArticles},
    {28, {"FABUCH"}, "fabuch", 11, 1, kActivate, Group::kCash},
    {29, {"GUTBUCH"}, "gutbuch", 4, 2, kActivate, Group::kCash},
    {30, {"KABUCH"}, "kabuch", 6, 1, kActivate, Group::kCash},
    {31, {"KASSE"}, "kasse", 22, 2, kActivate, Group::kCash},
    {32, {"KUVAR"}, "kuvar", 4, 2, kActivate, Group::kCash},
    {33, {"LIEFER", "LIEFER2"}, "", 124, 3, kActivate, Group::kArticles},
    {34, {"PREISE"}, "preise", 16, 5, kActivate, Group::kArticles},
    {35, {"TELEFON"}, "telefon", 8, 1, kActivate, Group::kArticles},
    {36, {"REBUCH", "RECHAUS"}, "", 23, 2, kActivate, Group::kCash},
    {37, {"NACHFRAG"}, "nachfrag", 8, 1, kActivate, Group::kCustomers},
    {38, {"KOSTEN"}, "kosten", 4, 1, kActivate, Group::kCash},
    {39, {"PROVKTO"}, "provkto", 7, 2, kActivate, Group::kCash},
    {40, {"KALKULAT"}, "kalkulat", 11, 1, kActivate, Group::kArticles},
    {41, {"BANK"}, "bank", 5, 0, kNone, Group::kCash},
    {42, {"ORT"}, "ort", 2, 2, kActivate, Group::kCustomers},
    {43, {"AGENDA"}, "agenda", 11, 2, kActivate, Group::kCustomers},
    {44, {"CHRONIK"}, "CHRONIK", 10, 3, kActivate, Group::kCustomers},
    {45, {"MERKMAL"}, "merkmal", 2, 1, kActivate, Group::kCustomers},
    {46, {"VARTEXT"}, "vartext", 1, 0, kNone, Group::kSettings},
    {47, {"KKLOG"}, "kklog", 4, 0, kNone, Group::kCash},
    {48, {"BEIHILF"}, "beihilf", 2, 0, kNone, Group::kCash},
    {49, {"DFUERH"}, "dfuerh", 86, 1, kActivate, Group::kOrders},
    {50, {"DFUBEST"}, "dfubest", 90, 1, kActivate, Group::kOrders},
    {51, {"BEDAT1"}, "bedat1", 7, 0, kActivate, Group::kOrders},
    {52, {"BEDAT2"}, "bedat2", 101, 0, kActivate, Group::kOrders},
    {53, {"GLASLAG"}, "glaslag", 9, 2, kActivate, Group::kGlass},
    {54, {"BAUSTEIN"}, "baustein", 2, 1, kActivate, Group::kSettings},
    {55, {"TEXTBAU"}, "textbau", 4, 0, kNone, Group::kSettings},
    {56, {"FORMVAR"}, "formvar", 2, 0, kNone, Group::kSettings},
    {57, {"TEXTVARI"}, "textvari", 5, 0, kNone, Group::kSettings},
    {58, {"ZUGRIFF"}, "zugriff", 2, 0, kNone, Group::kSettings},
    {59, {"GLASLIEF"}, "glaslief", 27, 1, kActivate, Group::kGlass},
    {60, {"UMFRAGE"}, "umfrage", 4, 0, kNone, Group::kCustomers},
    {61, {"GLTYP"}, "gltyp", 24, 3, kActivate, Group::kGlass},
    {62, {"GLPREIS"}, "glpreis", 15, 2, kActivate, Group::kGlass},
    {63, {"GLZU"}, "glzu", 8, 3, kActivate, Group::kGlass},
    {64, {"GLFARB"}, "glfarb", 4, 0, kNone, Group::kGlass},
    {65, {"GL6KOPF"}, "gl6kopf", 2, 0, kNone, Group::kGlass},
    {66, {"GL6TYP"}, "gl6typ", 39, 3, kActivate, Group::kGlass},
    {67, {"GL6RANGE"}, "gl6range", 30, 1, kActivate, Group::kGlass},
    {68, {"GL6GEO"}, "gl6geo", 24, 1, kActivate, Group::kGlass},
    {69, {"GL6PREIS"}, "gl6preis", 11, 1, kActivate, Group::kGlass},
    {70, {"GL6OPT"}, "gl6opt", 44, 1, kActivate, Group::kGlass},
    {71, {"GL6OPCOL"}, "gl6opcol", 19, 1, kActivate, Group::kGlass},
    {72, {"GL6OPPRI"}, "gl6oppri", 13, 1, kActivate, Group::kGlass},
    {73, {"GL6COMBI"}, "gl6combi", 6, 1, kActivate, Group::kGlass},
    {74, {"GL6INFO"}, "gl6info", 5, 1, kActivate, Group::kGlass},
    {75, {"GL6OECOD"}, "gl6oecod", 4, 1, kActivate, Group::kGlass},
    {76, {"GL6ORDER"}, "gl6order", 4, 1, kActivate, Group::kGlass},
    {77, {"GL6PGRU"}, "gl6pgru", 3, 1, kActivate, Group::kGlass},
    {78, {"GL6CSUBST"}, "gl6csubst", 6, 1, kActivate, Group::kGlass},
    {79, {"VARIABLE"}, "variable", 20, 1, kActivate, Group::kSettings},
    {80, {"VARDAT", "VARDAT2", "VARDAT3"}, "", 299, 0, kNone, Group::kSettings},
    {81, {"HILFE"}, "hilfe", 4, 2, kActivate, Group::kSettings},
    {82, {"GRIDCOL"}, "gridcol", 4, 1, kActivate, Group::kSettings},
    {83, {"KARTTEMP"}, "karttemp", 1, 0, kActivate, Group::kCash},
    {84, {"ETIKETT"}, "etikett", 8, 0, kActivate, Group::kArticles},
    {85, {"SELEKT"}, "selekt", 6, 1, kActivate, Group::kCash},
    {86, {"ARTWGTEMP"}, "artwgtemp", 9, 1, kActivate, Group::kArticles},
    {87, {"LISTKOPF"}, "listkopf", 48, 0, kActivate, Group::kCash},
    {88, {"LSDAT1", "LSADAT1"}, "", 14, 2, kActivate, Group::kOrders},
    {89, {"LSDAT2"}, "lsdat2", 6, 0, kActivate, Group::kOrders},
    {90, {"LSADAT2"}, "lsadat2", 7, 1, kActivate, Group::kOrders},
    {91, {"AUFSTAT"}, "aufstat", 219, 0, kActivate, Group::kCash},
    {92, {"WOCHSTAT"}, "wochstat", 24, 0, kActivate, Group::kCash},
    {93, {"WOCHSUM"}, "wochsum", 37, 0, kActivate, Group::kCash},
    {94, {"VERKSTAT"}, "verkstat", 76, 0, kActivate, Group::kCash},
    {95, {"VORDSTAT"}, "vordstat", 17, 1, kActivate, Group::kCash},
    {96, {"ALTERSTAT"}, "alterstat", 84, 0, kActivate, Group::kCash},
    {97, {"HWSTAT"}, "hwstat", 7, 0, kActivate, Group::kCash},
    {98, {"ENSTAT"}, "enstat", 136, 0, kActivate, Group::kCash},
    {99, {"MAILVERS"}, "mailvers", 9, 2, kReopenShared, Group::kCustomers},
    {100, {"BRPOSDRU"}, "brposdru", 32, 0, kActivate, Group::kOrders},
    {101, {"BRBEIDRU"}, "brbeidru", 25, 2, kActivate, Group::kOrders},
    {102, {"FORMZEIL"}, "formzeil", 22, 0, kNone, Group::kSettings},
    {103, {"BMP"}, "bmp", 3, 1, kReopenShared, Group::kSettings},
    {104, {"SEHTEST"}, "sehtest", 26, 2, kActivate, Group::kCustomers},
    {105, {"ADRESSEN"}, "adressen", 30, 9, kActivate, Group::kCustomers},
    {106, {"NEWS"}, "news", 1, 0, kNone, Group::kSettings},
    {107, {"AUFKUEB"}, "aufkueb", 3, 1, kActivate, Group::kCustomers},
    {108, {"BILDNAM"}, "bildnam", 2, 1, kActivate, Group::kCustomers},
    {109, {"BILDDAT"}, "bilddat", 2, 1, kActivate, Group::kCustomers},
    {110, {"KUDOKU"}, "kudoku", 12, 8, kReopenShared, Group::kCustomers},
    {111, {"LIDOKU"}, "lidoku", 10, 6, kReopenShared, Group::kCustomers},
    {112, {"TABELLEN"}, "tabellen", 8, 3, kReopenShared, Group::kSettings},
    {113, {"PERSDAT"}, "persdat", 42, 3, kReopenShared, Group::kSettings},
    {114, {"URLAUB"}, "urlaub", 9, 2, kReopenShared, Group::kSettings},
    {115, {"PERSMONAT"}, "persmonat", 18, 1, kReopenShared, Group::kSettings},
    {116, {"PERSZEIT"}, "perszeit", 18, 4, kReopenShared, Group::kSettings},
    {117, {"FEIERTAG"}, "feiertag", 2, 1, kReopenShared, Group::kSettings},
    {118, {"GUTSCHEIN"}, "Gutschein", 6, 1, kActivate, Group::kArticles},
};

}  // namespace catalog_test

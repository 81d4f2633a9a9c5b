// The table list, slot by slot.
#include "update/table_list.h"

namespace update {

// clang-format off
const std::array<std::string_view, kTableListSize> kTableList = {
    "artikel", "arzt", "aufkund", "aufnam", "brkartei", "ashisto",
    "clanpass", "clkartei", "rpkartei", "rpleist", "rpneu", "clpflege",
    "handelwa", "kabuch", "kasse", "kuvar", "liefer", "preise",
    "telefon", "rebuch", "nachfrag", "kosten", "provkto", "kalkulat",
    "bank", "ort", "agenda", "merkmal", "vartext", "kklog",
    "", "beihilf", "", "dfuerh", "baustein", "formvar",
    "textvari", "zugriff", "vardat", "variable", "glaslief", "gltyp",
    "glpreis", "glzu", "glfarb", "handbuch", "hilfe", "gridcol",
    "karttemp", "etikett", "selekt", "artwgtemp", "listkopf", "lsdat1",
    "lsdat2", "aufstat", "verkstat", "vordstat", "alterstat", "briefe",
    "brposdru", "brbeidru", "brrechdat", "brrechpos", "umfrage", "formzeil",
    "hwstat", "bmp", "rgansch", "sehtest", "adressen", "news",
    "textbau", "artett", "dfubest", "bedat1", "bedat2", "akustik",
    "enstat", "mailvers", "clplan", "clabo", "aufkueb", "bildnam",
    "bilddat", "artett2", "hwett", "adrett", "adrett2", "lsadat1",
    "lsadat2", "clinsen", "wochstat", "wochsum", "fabuch", "glaslag",
    "gutbuch", "gl6kopf", "gl6typ", "gl6range", "gl6geo", "gl6preis",
    "gl6opt", "gl6opcol", "gl6oppri", "gl6combi", "gl6info", "gl6oecod",
    "gl6order", "gl6pgru", "gl6csubst", "lidoku", "kudoku", "",
    "tabellen", "chronik", "kundett", "persdat", "urlaub", "persmonat",
    "perszeit", "feiertag", "Schmuckdat", "uhrendat", "liefer2", "Schmuckett",
    "Gutschein", "BossVorg", "rechaus", "bonuskund", "vardat2", "vardat3",
    "fakdat1", "fakdat2",
};
// clang-format on

}  // namespace update

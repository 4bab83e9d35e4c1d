// SPDX-License-Identifier: MIT
#include "assets.h"

// tekst.txt: line k of the file fills text slot k - 1. The title sequence
// types lines 2..10 (and a credit line in place of line 11); the rules page
// shows lines 21..39. The other lines are never shown and carry notes for
// translators. Polish without diacritics: the fonts hold printable ASCII.
static const char *const text_lines[] = {
    "# Kesmora - game texts. Notes for translators: ASCII only, no diacritics.",
    "Witaj w krainie Kesmora.",
    "",
    "Tu szesc barw kamieni",
    "uklada sie w nocne mozaiki,",
    "lecz wiatr je pomieszal.",
    "",
    "Przesuwaj rzedy i kolumny,",
    "odtworz 25 wzorow",
    "i przywroc krainie lad.",
    "# Line 11: the game puts its credit line here; this text is never shown.",
    "# Lines 2-10: the title, typed out in gold; keep each within 30 characters.",
    "# Lines 21-39: the rules page, 19 lines of at most 45 characters.",
    "# Keep SPEED, ESC and the key names: they name a button and keys.",
    "# Lines 12-20 and 40 are never shown.",
    "",
    "",
    "",
    "",
    "",
    "ZASADY GRY",
    "",
    "Plansza ma 9 kolumn i 5 rzedow kafelkow.",
    "Chwyc kafelek lewym przyciskiem myszy",
    "i przeciagnij: w bok przesuwa caly rzad,",
    "w gore lub w dol - cala kolumne.",
    "Kafelek, ktory wyjdzie z jednej strony,",
    "wraca z drugiej.",
    "Cel: uloz plansze tak jak wzor",
    "w lewym gornym rogu ekranu.",
    "Liczba pod wzorem mowi, ile pol",
    "jest jeszcze nie na swoim miejscu.",
    "Przycisk SPEED (klawisz S) zmienia tempo:",
    "1 - najszybciej, 5 - najwolniej.",
    "Strzalki wodza ramka, Shift+strzalka",
    "przesuwa jej rzad lub kolumne, Ctrl+Z cofa,",
    "Ctrl+Y ponawia, Enter lub spacja - DALEJ.",
    "ESC albo przycisk X w rogu konczy gre;",
    "postep zapisuje sie po kazdym poziomie.",
    "# End of the texts.",
};

static_assert(sizeof text_lines / sizeof text_lines[0] == 40, "tekst.txt has 40 lines");

std::string game_text()
{
    std::string out;
    for (const char *line : text_lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

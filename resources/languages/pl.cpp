// SPDX-License-Identifier: MIT
// Polish, the game's home language: its files are the game folder's own.
#include "resources/languages.h"

// Holds the Polish words in the same field order as the struct, which designated initialisers
// require. Being home comes from standing first in languages(), not from anything here; while it
// does, language_file never uses "pl" as a folder. The text is UTF-8, so bytes outnumber letters:
// "sześć" is 5 letters but 7 bytes, and the help columns are padded by letters. DALEJ appears in
// the rules, the button label and the key help, so a new wording must go into all three. Banner,
// caption and finale word are drawn into the sprite sheet, so an edit shows only once that picture
// is generated again.
extern const language_table language_pl = {
    .code = "pl",
    .name = "polski",
    .title =
        {
            "Witaj w krainie Kesmora.",
            "",
            "Tu sześć barw kamieni",
            "układa się w nocne mozaiki,",
            "lecz wiatr je pomieszał.",
            "",
            "Przesuwaj rzędy i kolumny,",
            "odtwórz 25 wzorów",
            "i przywróć krainie ład.",
        },
    .credit = "gra: zespół Kesmora",
    .rules =
        {
            "ZASADY GRY",
            "",
            "Plansza ma 9 kolumn i 5 rzędów kafelków.",
            "Przeciągnij kafelek lewym przyciskiem myszy:",
            "w bok przesuwa cały rząd, w górę lub w dół",
            "całą kolumnę. Kafelek, który wyjdzie",
            "z jednej strony, wraca z drugiej.",
            "Cel: ułóż planszę tak jak wzór w lewym",
            "górnym rogu. Liczba pod wzorem mówi,",
            "ile pól jest jeszcze nie na swoim miejscu.",
            "Przycisk SPEED (klawisz S) zmienia tempo:",
            "1 - najszybciej, 5 - najwolniej.",
            "Strzałki wodzą ramką, Shift+strzałka",
            "przesuwa jej rząd lub kolumnę, Ctrl+Z cofa,",
            "Ctrl+Y ponawia, Enter lub spacja - DALEJ.",
            "M wycisza dźwięk, F11 - pełny ekran,",
            "L - gra po angielsku (English).",
            "ESC albo przycisk X w rogu kończy grę;",
            "postęp zapisuje się po każdym poziomie.",
        },
    .continue_label = "DALEJ",
    .escape_hint = "ESC to wyjście z gry",
    .banner = "BRAWO!",
    .caption = "kliknij myszą",
    .finale_word = "KONIEC",
    .help_summary = "Kesmora: przesuwaj rzędy i kolumny planszy, aż ułożą się we wzór.\n",
    .help_options = "Opcje (tylko na tę grę; to, co zmienisz w samej grze, zostaje zapamiętane):\n"
                    "  --mute          bez muzyki i kliknięć od startu\n"
                    "  --scale N       obraz N razy większy, od 1 do 4 (domyślnie: największy,\n"
                    "                  jaki zmieści się na ekranie)\n"
                    "  --fullscreen    start na pełnym ekranie\n"
                    "  --windowed      start w oknie\n"
                    "  --language CODE język gry: pl (polski) albo en (angielski); domyślnie\n"
                    "                  ten z ustawień, a gdy tam jest auto, język pulpitu\n"
                    "                  (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)\n"
                    "  --help          ten opis\n"
                    "  --version       wersja gry\n",
    .help_keys = "Klawisze:\n"
                 "  przeciągnięcie lewym przyciskiem   przesuwa rząd albo kolumnę o pole\n"
                 "  strzałki                           wodzą ramką po planszy\n"
                 "  Shift+strzałka                     przesuwa rząd albo kolumnę ramki\n"
                 "  Ctrl+Z, Backspace                  cofa ostatni ruch\n"
                 "  Ctrl+Y, Ctrl+Shift+Z               ponawia go\n"
                 "  S                                  następne tempo\n"
                 "  Enter, spacja                      dalej, jak kliknięcie DALEJ\n"
                 "  M                                  wycisza albo włącza dźwięk\n"
                 "  L                                  na tytule i zasadach: po angielsku\n"
                 "  F11, Alt+Enter                     pełny ekran albo okno\n"
                 "  Esc                                kończy grę\n",
    .help_files = "Pliki:\n",
    .help_progress = "postęp",
    .help_settings = "ustawienia",
};

// SPDX-License-Identifier: MIT
// English.
#include "resources/languages.h"

// Holds the English words as constant data, reached through the list that languages() returns. The
// extern gives the const table external linkage, which it would otherwise lack. The code "en" is
// also the folder of this language's files and the fallback desktop_language looks up, so changing
// it alone would make that fallback null. Each title and rules string fills one fixed line: the
// empty ones keep their place, and a missing one does not compile, as table_text has no default
// constructor. The help blocks are adjacent literals joined into one string, so each line needs
// its own \n.
extern const language_table language_en = {
    .code = "en",
    .name = "English",
    .title =
        {
            "Welcome to Kesmora.",
            "",
            "Here stones of six colours",
            "settle into night mosaics,",
            "but a wind has scattered them.",
            "",
            "Slide the rows and columns,",
            "remake all 25 patterns",
            "and set the land to rights.",
        },
    .credit = "by the Kesmora team",
    .rules =
        {
            "HOW TO PLAY",
            "",
            "The board has 9 columns and 5 rows of tiles.",
            "Drag a tile with the left mouse button:",
            "sideways to slide its whole row, up or down",
            "to slide its whole column. A tile pushed off",
            "one edge comes back at the other.",
            "The goal: make the board match the pattern",
            "in the top-left corner. The number below it",
            "counts the tiles still out of place.",
            "SPEED (or the S key) sets the pace:",
            "1 is the fastest, 5 the slowest.",
            "Arrows move the frame, Shift+arrow slides",
            "its row or column, Ctrl+Z undoes a slide,",
            "Ctrl+Y redoes it, Enter or Space is NEXT,",
            "M turns the sound off and on, F11 fullscreen,",
            "L switches to Polish (po polsku).",
            "Esc or the X button in the corner quits;",
            "your progress is saved after every level.",
        },
    .continue_label = "NEXT",
    .escape_hint = "Press ESC to quit",
    .banner = "WELL DONE!",
    .caption = "click to continue",
    .finale_word = "THE END",
    .help_summary = "Kesmora: slide the rows and columns of the board until it matches the goal.\n",
    .help_options = "Options (for this game only; toggles made in the game are kept):\n"
                    "  --mute          start with the music and the click muted\n"
                    "  --scale N       show the picture N times its size, 1 to 4 (default: the\n"
                    "                  largest that fits the screen)\n"
                    "  --fullscreen    start in fullscreen\n"
                    "  --windowed      start in a window\n"
                    "  --language CODE the game's language: pl (Polish) or en (English); by\n"
                    "                  default the one in the settings, if not auto, else the\n"
                    "                  desktop's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)\n"
                    "  --help          print this help and leave\n"
                    "  --version       print the version and leave\n",
    .help_keys = "Keys:\n"
                 "  drag with the left button   slide a row or a column one cell\n"
                 "  arrows                      move the cursor over the board\n"
                 "  Shift+arrows                slide the cursor's row or column\n"
                 "  Ctrl+Z, Backspace           take the last slide back\n"
                 "  Ctrl+Y, Ctrl+Shift+Z        make it again\n"
                 "  S                           the next speed\n"
                 "  Enter, Space                go on, as a click on NEXT\n"
                 "  M                           mute or unmute\n"
                 "  L                           on the title and rules: Polish\n"
                 "  F11, Alt+Enter              fullscreen or a window\n"
                 "  Esc                         leave the game\n",
    .help_files = "Files:\n",
    .help_progress = "progress",
    .help_settings = "settings",
};

// SPDX-License-Identifier: MIT
// A broken install found at once: every picture and font the game will read
// is checked before the title, whole and fit for its use, so that nothing
// fails half-way through a game.
#pragma once

// Every picture is a whole BMP of the size the game draws from. Reads only
// the files; stops the game with a message naming the first that fails.
void check_pictures();

// Every other language's files: its sprite sheet as whole and fit as the
// home language's, its text file sound. A language that fails is not spoken;
// when it was the one chosen, one line on stderr says so and the game is in
// its home language.
void check_languages();

// Every loaded font's glyphs keep each print inside its area: the count in
// its box, the speed digit on its button, the level numbers in their strip.
// Stops the game with a message naming the first font that fails.
void check_fonts();

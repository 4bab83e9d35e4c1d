// The 40 lines of "tekst.txt".
#pragma once

#include <string>

constexpr int text_slot_count = 40;

extern std::string text_slots[text_slot_count];

void load_text_slots();

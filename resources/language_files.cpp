// SPDX-License-Identifier: MIT
#include "resources/language_files.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/loading.h"
#include "resources/data_files.h"
#include "resources/text_slots.h"

// The languages the start-up check refused, each with its file at fault.
static std::vector<std::pair<const language_table *, std::string>> refused;

// Compares addresses, not codes, so it finds only the very table that was passed to
// refuse_language; end() means not refused.
static auto refusal_of(const language_table &l)
{
    return std::find_if(refused.begin(), refused.end(), [&l](const auto &r) { return r.first == &l; });
}

void refuse_language(const language_table &l, const std::string &file)
{
    // Keeps one entry per language, so the first file found at fault is the one reported and later
    // refusals of the same table are ignored.
    if (language_usable(l))
        refused.emplace_back(&l, file);
}

// A language nobody has refused counts as usable, so the answer means something only once the
// start-up check has run.
bool language_usable(const language_table &l)
{
    return refusal_of(l) == refused.end();
}

void report_refused_language(const language_table &l)
{
    // Silent for a language that was not refused, so callers need not ask first.
    const auto r = refusal_of(l);
    if (r != refused.end())
        std::fprintf(stderr, "kesmora: %s is missing or damaged, so the game is in %s, not %s\n",
                     r->second.c_str(), current_language->name, l.name);
}

const language_table &next_language()
{
    const auto all = languages();
    // The position of the current table in the list, found by address.
    const size_t here = size_t(std::find(all.begin(), all.end(), current_language) - all.begin());
    // The remainder wraps the last language to the first: with two languages, index 1 gives (1 +
    // 1) % 2 = 0.
    return *all[(here + 1) % all.size()];
}

void switch_language(const language_table &l)
{
    // Set before the reload, since load_text_slots is passed no language.
    current_language = &l;
    replace_picture(sprite_sheet, language_file(l, sprite_sheet_file).c_str());
    load_text_slots();
}

// SPDX-License-Identifier: MIT
// The game's window as a window manager first sees it, when the window asks
// to be shown: its class names the game and is the one the menu entry
// matches (StartupWMClass), so desktops group the window under the game.
#include <fstream>

#include "session.h"

namespace
{
constexpr auto map_limit = 20s;
constexpr char game_instance_name[] = "kesmora";

// The value of `key` in the menu entry, empty when it has none.
std::string desktop_entry_value(const std::string &key)
{
    std::ifstream entry(KESMORA_DESKTOP_ENTRY);
    for (std::string line; std::getline(entry, line);)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return "";
}

TEST(window_class, names_the_game_before_the_window_is_shown)
{
    const std::string wm_class = desktop_entry_value("StartupWMClass");
    ASSERT_FALSE(wm_class.empty()) << "no StartupWMClass in " << KESMORA_DESKTOP_ENTRY;

    session s;
    // The stand-in manager below drops the resizes asked before it lets go.
    s.scale = 0;
    std::string why;
    s.folder = test_folder();
    s.display = start_x_display(16, why);
    ASSERT_TRUE(s.display) << why;
    hold_new_windows(*s.display);
    s.game = start_game(*s.display, {}, s.folder, why);
    ASSERT_TRUE(s.game) << why;

    const std::optional<window_class> first = admit_next_window(*s.display, map_limit);
    ASSERT_TRUE(first) << "no window asked to be shown";
    EXPECT_EQ(first->class_name, wm_class);
    EXPECT_EQ(first->name, game_instance_name);
    // Shown, it is the game's window, and the game goes on.
    EXPECT_TRUE(find_game_window(s, map_limit));
}
}  // namespace

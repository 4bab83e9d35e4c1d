// The progress file "data.txt": the level reached, scaled.
#pragma once

// The file holds current_level * progress_scale. Fixed for good: changing it
// would misread every saved game.
constexpr int progress_scale = 7919;

void load_progress();
void save_progress();

#pragma once
// LevelInfo: what the last load was, for the analytics lines and the level timer.

#include <string>

struct LevelInfo {
    int level_number = 0;    // 1-based position in the level list
    std::string level_name;  // file name without its extension
    int level_count = 0;     // levels started so far, this one included (level index + 1)
    int level_loop = 0;      // 1 on the first pass through the list, 2 on the first loop over its tail...
    float loaded_time = 0;   // game time of the load, seconds
};

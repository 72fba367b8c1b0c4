#pragma once
// The game's state as one JSON object, for tools and tests that drive the game headless:
//   {"frame": 600, "gameState": "MainMenu", "levelIndex": 0,
//    "level": {"name": "Level 1", "number": 1, "loop": 1, "target": 1, "targetValue": 4},
//    "board": [{"name": "Ball [A]", "x": 0, "y": 0, "index": 0, "value": 2}, ...],
//    "vibration": true, "sound": true, "combo": 0,
//    "haptics": {"Success": 1, "LightImpact": 2}, "sounds": {"merge": 12, "shot": 9},
//    "prefs": {"LevelIndex": 0}}
// Fields whose manager is missing from the scene are left out.
#include <nlohmann/json_fwd.hpp>

nlohmann::ordered_json DumpState();

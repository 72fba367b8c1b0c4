#pragma once
// Level: the root component of every level template. It carries the board to build, the value
// to reach and, optionally, the player's values in order of use.
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"

// The board of a level: columns of value indices, column 0 nearest the player, each column
// listed from the bottom row up.
struct SpawnRequestInfo {
    struct ListOfInts {
        std::vector<int> column;
        int Count() const { return static_cast<int>(column.size()); }
        int operator[](int index) const { return column.at(static_cast<std::size_t>(index)); }
        void Describe(engine::Fields& f) { f("column", column); }
    };

    int target = 0;  // value index to reach (10 is 2048)
    std::vector<ListOfInts> table;

    void Describe(engine::Fields& f) { f("target", target)("table", table); }
};

class Level : public engine::Component {
public:
    static constexpr const char* TypeName = "Level";
    bool manualValues = false;
    // Consumed from the front as the player uses them, so the list shrinks during play.
    std::vector<int> playerValues;
    SpawnRequestInfo info;
    // The shots the level allows before it is failed; 0 for no limit.
    int shotLimit = 0;

    void Describe(engine::Fields& f) override {
        f("manualValues", manualValues)("playerValues", playerValues)("info", info)("shotLimit", shotLimit);
    }
};

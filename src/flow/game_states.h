#pragma once
// Assets that name game states for designers: a GameStateSO names one state by its asset name,
// and GameStates lists them. The game itself never reads them.
#include <memory>
#include <vector>

#include "platform/asset.h"

class GameStateSO : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "GameStateSO";
};

class GameStates : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "GameStates";
    std::vector<std::shared_ptr<GameStateSO>> states;

    void Describe(engine::Fields& f) override { f("states", states); }
};

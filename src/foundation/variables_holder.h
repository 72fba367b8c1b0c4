#pragma once
// Groups shared variables for authoring; the game itself never reads it.
#include <memory>
#include <vector>

#include "platform/asset.h"
#include "platform/fields.h"

class VariablesHolder : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "VariablesHolder";
    std::vector<std::shared_ptr<engine::DataAsset>> variables;

    void Describe(engine::Fields& f) override { f("variables", variables); }
};

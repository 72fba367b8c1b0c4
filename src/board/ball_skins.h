#pragma once
// BallSkins: colour sets for the balls, one colour triple (body, shading, printed number) for
// each of the eleven values. Wearing a skin writes its colours into the shared ball and label
// materials, so every ball on the board and every ball to come shows it at once.
#include <memory>
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/fields.h"
#include "platform/math.h"

class BallParameters;

struct SkinValueColors {
    engine::ColorRGBA body{};
    engine::ColorRGBA shade{};  // the far side of the ball
    engine::ColorRGBA label{};

    void Describe(engine::Fields& f) { f("body", body)("shade", shade)("label", label); }
};

struct BallSkin {
    std::string name;
    int price = 0;  // coins; 0 is free and owned from the start
    std::vector<SkinValueColors> values;

    void Describe(engine::Fields& f) { f("name", name)("price", price)("values", values); }
};

class BallSkins : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "BallSkins";
    std::vector<BallSkin> skins;

    void Describe(engine::Fields& f) override { f("skins", skins); }
    // Every skin colours all eleven values, and there is at least one skin to wear.
    void OnLoaded() override;

    int Count() const { return static_cast<int>(skins.size()); }
    // Writes skin `index` into the materials; false (nothing changed) for an index out of range.
    bool Apply(int index, BallParameters& parameters) const;
};

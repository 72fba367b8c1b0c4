// The UI's pieces regrouped for drawing: what draws the same way goes together, and no two pieces
// that overlap change places.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/sdl/ui_batches.h"

namespace {

using engine::BatchPiece;
using engine::Vec2;

constexpr unsigned kPanel = 1, kText = 2, kIcon = 3;

std::vector<std::uint32_t> Order(const std::vector<BatchPiece>& pieces) {
    std::vector<std::uint32_t> layers, order;
    engine::BatchOrder(pieces, layers, order);
    return order;
}

// Calls the order takes: one per run of pieces drawn the same way.
int Calls(const std::vector<BatchPiece>& pieces, const std::vector<std::uint32_t>& order) {
    int calls = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
        calls += i == 0 || pieces[order[i]].batch != pieces[order[i - 1]].batch;
    return calls;
}

bool Overlap(const BatchPiece& a, const BatchPiece& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

TEST(UiBatches, ButtonsSideBySideDrawTheirPanelsTogetherAndThenTheirLabels) {
    // Three buttons, each a panel with its label on it, and a panel over the middle label.
    // clang-format off
    const std::vector<BatchPiece> pieces = {
        {kPanel, {0, 0},     {100, 40}},  {kText, {10, 10},  {90, 30}},
        {kPanel, {200, 0},   {300, 40}},  {kText, {210, 10}, {290, 30}},
        {kPanel, {400, 0},   {500, 40}},  {kText, {410, 10}, {490, 30}},
        {kIcon,  {600, 0},   {640, 40}},
        {kPanel, {220, 15},  {280, 25}},
    };
    // clang-format on
    const std::vector<std::uint32_t> order = Order(pieces);
    // The panels, the icon, the labels, then the panel over the middle label: four calls, where
    // drawing in order takes eight.
    EXPECT_EQ(Calls(pieces, order), 4);
    std::vector<std::uint32_t> position(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) position[order[i]] = static_cast<std::uint32_t>(i);
    EXPECT_LT(position[3], position[7]) << "the middle label stays under the panel over it";
    for (std::uint32_t label : {1u, 3u, 5u})
        EXPECT_LT(position[label - 1], position[label]) << "each label stays on its panel";
}

TEST(UiBatches, PiecesThatOverlapKeepTheirOrderWhateverTheLayout) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(0, 400), size(5, 120);
    std::uniform_int_distribution<unsigned> batch(1, 4);
    for (int round = 0; round < 200; ++round) {
        std::vector<BatchPiece> pieces(40);
        for (BatchPiece& piece : pieces) {
            piece.batch = batch(random);
            piece.lo = Vec2(at(random), at(random));
            piece.hi = piece.lo + Vec2(size(random), size(random));
        }
        const std::vector<std::uint32_t> order = Order(pieces);
        ASSERT_EQ(order.size(), pieces.size());
        std::vector<std::uint32_t> position(order.size(), ~0u);
        for (std::size_t i = 0; i < order.size(); ++i) position[order[i]] = static_cast<std::uint32_t>(i);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            ASSERT_NE(position[i], ~0u) << "piece " << i << " is drawn";
            for (std::size_t j = 0; j < i; ++j) {
                if (Overlap(pieces[i], pieces[j])) {
                    ASSERT_LT(position[j], position[i]) << j << " under " << i;
                }
            }
        }
        std::vector<std::uint32_t> inOrder(pieces.size());
        for (std::size_t i = 0; i < inOrder.size(); ++i) inOrder[i] = static_cast<std::uint32_t>(i);
        EXPECT_LE(Calls(pieces, order), Calls(pieces, inOrder));
    }
}

}  // namespace

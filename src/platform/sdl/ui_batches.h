#pragma once
// The UI's pieces, gathered in the order they are to be drawn and handed to the sprite batch
// regrouped, so that pieces drawn the same way (one texture, one kind of shape) go in one call:
// every text on a page of the text atlas, every plain rectangle, every rounded panel. A piece is
// moved past another only when the two cover no pixel in common, and pieces that overlap keep
// their order, so the picture is the one drawing them in order makes: a panel over a text still
// hides it, a label still sits on its button.
//
// It works as a canvas renderer does: each piece goes on the lowest layer above every earlier
// piece it overlaps (on that piece's layer when both draw the same way, as one call keeps their
// order), and the layers are drawn bottom up, each a few calls, one per way of drawing in it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/sprite_batch.h"

namespace engine {

// What the ordering needs of a piece: how it is drawn, and the box on the screen it may touch.
struct BatchPiece {
    unsigned batch = 0;
    Vec2 lo{0, 0}, hi{0, 0};
};

// The order to draw `pieces` in (indices into it), written to `order`; `layers` is scratch space.
// Neither allocates once it has grown to the number of pieces.
void BatchOrder(const std::vector<BatchPiece>& pieces, std::vector<std::uint32_t>& layers,
                std::vector<std::uint32_t>& order);

class UiBatches {
public:
    explicit UiBatches(SpriteBatch& sprites) : sprites_(sprites) {}

    void Quad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs, const ColorRGBA& color,
              unsigned texture);
    void Triangle(const std::array<Vec3, 3>& corners, const ColorRGBA& color);
    void Shape(Vec2 lo, Vec2 hi, float radius, Icon icon, const ColorRGBA& color);
    // Hands what was gathered to the sprite batch, regrouped, and starts again empty.
    void Flush();

private:
    struct Piece {
        enum class Kind : std::uint8_t { Quad, Triangle, Shape } kind = Kind::Quad;
        Icon icon = Icon::None;
        unsigned texture = 0;
        std::array<Vec3, 4> corners{};
        std::array<Vec2, 4> uvs{};
        ColorRGBA color;
        float radius = 0;
    };
    void Add(const Piece& piece, unsigned batch, const Vec3* corners, int count);

    SpriteBatch& sprites_;
    std::vector<Piece> pieces_;
    std::vector<BatchPiece> bounds_;
    std::vector<std::uint32_t> layers_;
    std::vector<std::uint32_t> order_;
};

}  // namespace engine

#include "platform/sdl/ui_batches.h"

#include <algorithm>

namespace engine {
namespace {

// Batches that are not a texture: the sprite batch draws rounded panels and icons with shaders
// of their own.
constexpr unsigned kRoundedBatch = ~0u;
constexpr unsigned kIconsBatch = ~0u - 1;

// Edges smoothed over a pixel and filtering reach a little past a piece's corners.
constexpr float kReach = 1.0f;

bool Overlap(const BatchPiece& a, const BatchPiece& b) {
    return a.lo.x < b.hi.x + kReach && b.lo.x < a.hi.x + kReach && a.lo.y < b.hi.y + kReach &&
           b.lo.y < a.hi.y + kReach;
}

}  // namespace

void BatchOrder(const std::vector<BatchPiece>& pieces, std::vector<std::uint32_t>& layers,
                std::vector<std::uint32_t>& order) {
    const std::size_t n = pieces.size();
    layers.assign(n, 0);
    order.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = static_cast<std::uint32_t>(i);
        for (std::size_t j = 0; j < i; ++j)
            if (Overlap(pieces[i], pieces[j]))
                layers[i] = std::max(layers[i], layers[j] + (pieces[i].batch == pieces[j].batch ? 0u : 1u));
    }
    // Layer by layer; within one, batch by batch in their first piece's order would be nicer,
    // but any fixed order of batches gives the same picture. Within a batch, the pieces' own order.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (layers[a] != layers[b]) return layers[a] < layers[b];
        if (pieces[a].batch != pieces[b].batch) return pieces[a].batch < pieces[b].batch;
        return a < b;
    });
}

void UiBatches::Add(const Piece& piece, unsigned batch, const Vec3* corners, int count) {
    BatchPiece bounds{batch, Vec2(corners[0]), Vec2(corners[0])};
    for (int i = 1; i < count; ++i) {
        bounds.lo = glm::min(bounds.lo, Vec2(corners[i]));
        bounds.hi = glm::max(bounds.hi, Vec2(corners[i]));
    }
    pieces_.push_back(piece);
    bounds_.push_back(bounds);
}

void UiBatches::Quad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                     const ColorRGBA& color, unsigned texture) {
    Piece piece;
    piece.kind = Piece::Kind::Quad;
    piece.texture = texture;
    piece.corners = corners;
    piece.uvs = uvs;
    piece.color = color;
    Add(piece, texture, corners.data(), 4);
}

void UiBatches::Triangle(const std::array<Vec3, 3>& corners, const ColorRGBA& color) {
    Piece piece;
    piece.kind = Piece::Kind::Triangle;
    std::copy(corners.begin(), corners.end(), piece.corners.begin());
    piece.color = color;
    // Triangles are drawn untextured, as plain quads are.
    Add(piece, sprites_.whiteTexture(), corners.data(), 3);
}

void UiBatches::Shape(Vec2 lo, Vec2 hi, float radius, Icon icon, const ColorRGBA& color) {
    Piece piece;
    piece.kind = Piece::Kind::Shape;
    piece.icon = icon;
    piece.corners[0] = Vec3(lo, 0);
    piece.corners[1] = Vec3(hi, 0);
    piece.radius = radius;
    piece.color = color;
    Add(piece, icon == Icon::None ? kRoundedBatch : kIconsBatch, piece.corners.data(), 2);
}

void UiBatches::Flush() {
    BatchOrder(bounds_, layers_, order_);
    for (const std::uint32_t i : order_) {
        const Piece& p = pieces_[i];
        switch (p.kind) {
            case Piece::Kind::Quad:
                sprites_.Quad(p.corners, p.uvs, p.color, p.texture);
                break;
            case Piece::Kind::Triangle:
                sprites_.Triangle({p.corners[0], p.corners[1], p.corners[2]}, p.color);
                break;
            case Piece::Kind::Shape:
                sprites_.Shape(Vec2(p.corners[0]), Vec2(p.corners[1]), p.radius, p.icon, p.color);
                break;
        }
    }
    pieces_.clear();
    bounds_.clear();
}

}  // namespace engine

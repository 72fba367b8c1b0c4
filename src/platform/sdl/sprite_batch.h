#pragma once
// Flat, coloured, optionally textured triangles gathered on the CPU and drawn in as few calls as
// the textures allow: UI rectangles and text, particles, ball labels. Textures are single
// channel coverage (alpha), tinted by the vertex colour.
#include <array>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/gl_program.h"

namespace engine {

struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    ColorRGBA color;
    Vec4 shape{0, 0, 0, 0};  // a vector shape's half size, corner radius and icon (Shape())
};

// The vector icons a shape may be, drawn by the shapes' shader at any size.
enum class Icon { None, Close, Minus, Plus, Settings, Sound, Vibration, Star };

class SpriteBatch {
public:
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // What a quad may be filled with besides a texture of its own: full coverage, a soft-edged
    // disc for particles, and a blot, dense in the middle and fading to nothing at the edge, for
    // contact shadows. The disc and the blot are worked out per pixel from the texture
    // coordinates (0 to 1 across the quad).
    unsigned whiteTexture() const { return white_; }
    static unsigned discTexture();
    static unsigned blotTexture();

    // Starts gathering for the given transform to clip space.
    void Begin(const Mat4& viewProjection);
    // Corners in order round the edge, with their texture coordinates.
    void Quad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs, const ColorRGBA& color,
              unsigned texture);
    // The same with a colour per corner, blended across the quad.
    void Quad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
              const std::array<ColorRGBA, 4>& colors, unsigned texture);
    void Triangle(const std::array<Vec3, 3>& corners, const ColorRGBA& color);
    // A rectangle from `lo` to `hi` (pixels, z 0) with corners rounded by `radius` pixels (half
    // the shorter side makes a pill or a circle), or an icon filling the square in its middle;
    // edges are smoothed over a pixel.
    void Shape(Vec2 lo, Vec2 hi, float radius, Icon icon, const ColorRGBA& color);
    // Draws what was gathered (blending and depth as the caller has set them).
    void Flush();
    // Draws nothing with way of filling number `filler` (of six) in the blending and depth the
    // caller has set, so that the driver readies it for them; 1 when that setting was new to it
    // (NoteDrawState), else 0.
    int Prime(int filler);
    // Its programs, in the order a menu first draws with them.
    void ListPrograms(std::vector<const GlProgram*>& out) const;

private:
    // A program for one way of filling, all with the batch's vertex shader.
    struct Filler {
        Filler(const char* name, const char* fragmentShader);
        // Builds the program on its first use, and finds its uniform.
        void Use() const;
        GlProgram program;
        mutable int viewProjectionLocation = -1;
    };

    void UseTexture(unsigned texture);
    const Filler& FillerFor(unsigned texture) const;

    Filler textured_;
    Filler plain_;
    Filler rounded_;
    Filler icons_;
    Filler disc_;
    Filler blot_;
    unsigned vertexArray_ = 0;
    unsigned buffer_ = 0;
    unsigned white_ = 0;
    unsigned texture_ = 0;
    Mat4 viewProjection_{1.0f};
    std::vector<SpriteVertex> vertices_;
};

}  // namespace engine

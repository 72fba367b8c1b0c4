#pragma once
// The picture behind the scene in one full-screen pass: the camera's backdrop (Camera::BackgroundAt,
// a gradient with a vignette) and, where the view looks down on it, the ground: a level disc that
// fades into the backdrop towards its rim, so that the board stands on something without a
// horizon line. Both are worked out at the corners of a coarse grid and blended across it.
#include <vector>

#include "platform/math.h"
#include "platform/sdl/gl_program.h"

namespace engine {

class Camera;
class Material;

struct Ground {
    Vec3 centre{0, 0, 0};    // the disc's middle; its plane is level at centre.y
    float radius = 0;        // 0: no ground
    float fadeStart = 0.3f;  // fraction of the radius where the fade into the backdrop begins
    ColorRGBA color{0, 0, 0, 0};
};

class Backdrop {
public:
    Backdrop();
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

    // Fills the picture; depth is neither tested nor written.
    void Draw(const Camera& camera, const Mat4& viewProjection, const Ground& ground);

    // The ground a "Floor" renderer stands for: a disc as wide as its quad, level at its height,
    // in its material's "_BaseColor" (alpha: how much it covers the backdrop), fading from
    // "_FadeStart" of its radius.
    static Ground GroundOf(const Mat4& model, const Material& material);
    // The colour at a point of the picture (fractions of its width and height from the bottom-left).
    static ColorRGBA ColorAt(const Camera& camera, const Mat4& inverseViewProjection, const Ground& ground,
                             Vec2 uv);

    const GlProgram& program() const { return program_; }

private:
    GlProgram program_;
    unsigned vertexArray_ = 0, buffer_ = 0;
    struct Vertex {
        Vec2 position;  // 0 to 1 across the picture
        ColorRGBA color;
    };
    std::vector<Vertex> vertices_;
    std::vector<ColorRGBA> corners_;
};

}  // namespace engine

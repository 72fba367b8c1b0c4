#pragma once
// Lit spheres (the balls) drawn as ray-cast quads. Each sphere is one flat octagon (a square with
// its corners cut) facing the camera, just big enough to hold its outline; every pixel under it
// follows its own ray into the sphere (squashed or stretched by its model matrix, an ellipsoid),
// shades the point it meets and writes that point's depth. The outline is exact at any size, and
// a frame's spheres go in one instanced draw. A tessellated ball costs a software rasteriser
// about a thousand tiny triangles, each shading whole blocks of pixels for the few it covers; an
// octagon costs six.
#include <vector>

#include "platform/math.h"
#include "platform/sdl/gl_program.h"

namespace engine {

// How a lit surface is coloured: the toon ramp runs from `shade` (away from the light) to `base`,
// and `gloss` (0 … 1) says how bright its highlight is.
struct LitColors {
    ColorRGBA base;
    ColorRGBA shade;
    float gloss = 0;
};

class SphereBatch {
public:
    SphereBatch();
    ~SphereBatch();
    SphereBatch(const SphereBatch&) = delete;
    SphereBatch& operator=(const SphereBatch&) = delete;

    // Starts gathering this frame's spheres. `toLight` and `rimColor` are the scene's light.
    void Begin(const Mat4& viewProjection, const Vec3& cameraPosition, const Vec3& cameraUp,
               const Vec3& toLight, const Vec3& rimColor);
    // A sphere of unit diameter under `model`. False, and nothing added, when the camera is in or
    // at the sphere (no quad in front of the eye holds it): the caller draws it another way.
    bool Add(const Mat4& model, const LitColors& colors);
    // Draws what was gathered, depth tested and written as the caller has set.
    void Flush();
    // Draws a sphere of no size in the depth and blending the caller has set, so that the driver
    // readies the program for it; 1 when that setting was new to it (NoteDrawState), else 0.
    int Prime();
    const GlProgram& program() const { return program_; }

private:
    // One sphere as the vertex shader reads it (attributes with a divisor of one).
    struct Instance {
        Vec4 centreAndHalfSize;  // the quad's half width
        Vec3 inverseModel[3];    // columns of the inverse of the model's 3x3 part
        Vec3 normalMatrix[3];    // columns of its transpose: world normals from object ones
        ColorRGBA base;
        ColorRGBA shadeAndGloss;  // the shade colour; its alpha carries the gloss
    };

    GlProgram program_;
    // Found when the program is built, on its first draw.
    int viewProjectionLocation_ = -1, cameraPositionLocation_ = -1, cameraUpLocation_ = -1;
    int eyeDepthLocation_ = -1, toLightLocation_ = -1, rimColorLocation_ = -1;
    unsigned vertexArray_ = 0;
    unsigned corners_ = 0;    // the octagon's corners round the unit circle
    unsigned instances_ = 0;  // this frame's spheres
    Mat4 viewProjection_{1.0f};
    Vec3 cameraPosition_{0, 0, 0}, cameraUp_{0, 1, 0}, toLight_{0, 1, 0}, rimColor_{0, 0, 0};
    std::vector<Instance> gathered_;
};

}  // namespace engine

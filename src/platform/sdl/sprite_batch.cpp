#include "platform/sdl/sprite_batch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in vec4 shape;
uniform mat4 viewProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
void main() {
    vUv = uv;
    vColor = color;
    vShape = shape;
    gl_Position = viewProjection * vec4(position, 1.0);
})";

// Rounded rectangles and icons as signed distances (negative inside), so they stay crisp at any
// size. The uv is the pixel's offset from the shape's middle; an icon is laid out on a square
// from -1 to 1 and scaled to the shorter half side. Panels and icons are separate programs: a
// software rasteriser runs every branch of a shader, and the icons' maths over a whole panel costs
// more than the panel.
constexpr const char* kRoundedFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
out vec4 fragColor;
void main() {
    vec2 d = abs(vUv) - vShape.xy + vShape.z;
    float distance = length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - vShape.z;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - distance, 0.0, 1.0));
})";

constexpr const char* kIconsFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
out vec4 fragColor;
float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
float RoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 d = abs(p) - halfSize + r;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - r;
}
// An arc of the circle of radius r round c, within `spread` radians either side of +x.
float Arc(vec2 p, vec2 c, float r, float spread) {
    vec2 q = p - c;
    if (abs(atan(q.y, q.x)) <= spread) return abs(length(q) - r);
    vec2 end = c + r * vec2(cos(spread), (q.y < 0.0 ? -1.0 : 1.0) * sin(spread));
    return length(p - end);
}
float Icon(float icon, vec2 p) {
    float w = 0.14;
    if (icon < 1.5)
        return min(Segment(p, vec2(-0.5, -0.5), vec2(0.5, 0.5)), Segment(p, vec2(-0.5, 0.5), vec2(0.5, -0.5))) - w;
    if (icon < 2.5) return Segment(p, vec2(-0.55, 0.0), vec2(0.55, 0.0)) - w;
    if (icon < 3.5)
        return min(Segment(p, vec2(-0.55, 0.0), vec2(0.55, 0.0)), Segment(p, vec2(0.0, -0.55), vec2(0.0, 0.55))) - w;
    if (icon < 4.5) {
        float r = length(p);
        float teeth = 0.6 + 0.16 * smoothstep(-0.25, 0.25, cos(8.0 * atan(p.y, p.x)));
        return max(r - teeth, 0.24 - r);
    }
    if (icon < 5.5) {
        float body = RoundBox(p - vec2(-0.5, 0.0), vec2(0.14, 0.2), 0.04);
        float cone = max(max(-0.45 - p.x, p.x + 0.05), abs(p.y) - (0.2 + (p.x + 0.45) * 0.95));
        float waves = min(Arc(p, vec2(-0.05, 0.0), 0.36, 0.8), Arc(p, vec2(-0.05, 0.0), 0.64, 0.8)) - w * 0.7;
        return min(min(body, cone), waves);
    }
    if (icon > 6.5) {
        // A five-pointed star, points up: fold the plane into one tenth, then the edge of a point.
        vec2 k1 = vec2(0.809017, -0.587785);
        vec2 k2 = vec2(-k1.x, k1.y);
        vec2 q = vec2(abs(p.x), -p.y);
        q -= 2.0 * max(dot(k1, q), 0.0) * k1;
        q -= 2.0 * max(dot(k2, q), 0.0) * k2;
        q.x = abs(q.x);
        q.y -= 0.95;
        vec2 ba = 0.42 * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
        float h = clamp(dot(q, ba) / dot(ba, ba), 0.0, 0.95);
        return length(q - ba * h) * sign(q.y * ba.x - q.x * ba.y);
    }
    float phone = abs(RoundBox(p, vec2(0.3, 0.56), 0.12)) - w * 0.6;
    float inner = min(Segment(p, vec2(-0.56, -0.24), vec2(-0.56, 0.24)), Segment(p, vec2(0.56, -0.24), vec2(0.56, 0.24)));
    float outer = min(Segment(p, vec2(-0.8, -0.12), vec2(-0.8, 0.12)), Segment(p, vec2(0.8, -0.12), vec2(0.8, 0.12)));
    return min(phone, min(inner, outer) - w * 0.55);
}
void main() {
    float s = min(vShape.x, vShape.y);
    float d = Icon(vShape.w, vUv / s) * s;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
})";

// A particle: a disc with an edge soft over a sixteenth of its radius; and a contact shadow: a
// smooth bell, full at the centre and nothing at the rim, so that shadows overlap softly. Both
// are worked out from the quad's texture coordinates (0 to 1 across): cheaper than reading a
// texture on a software rasteriser.
constexpr const char* kDiscFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec2 p = vUv * 2.0 - 1.0;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(16.0 - 16.0 * length(p), 0.0, 1.0));
})";

constexpr const char* kBlotFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec2 p = vUv * 2.0 - 1.0;
    float fall = max(1.0 - dot(p, p), 0.0);
    fragColor = vec4(vColor.rgb, vColor.a * fall * fall);
})";

// Stand for the shapes drawn without a texture in the batch's texture slot.
constexpr unsigned kRounded = ~0u;
constexpr unsigned kIcons = ~0u - 1;
constexpr unsigned kDisc = ~0u - 2;
constexpr unsigned kBlot = ~0u - 3;

constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D coverage;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(coverage, vUv).r);
})";

// Untextured pieces (the white texture) skip the texture read: on a software rasteriser that read
// is most of the cost of a full-screen backdrop or a large panel.
constexpr const char* kPlainFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
})";

unsigned CoverageTexture(int size, const std::vector<std::uint8_t>& pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

SpriteBatch::Filler::Filler(const char* name, const char* fragmentShader)
    : program(name, kVertexShader, fragmentShader),
      viewProjectionLocation(program.Uniform("viewProjection")) {}

SpriteBatch::SpriteBatch()
    : textured_("sprite", kFragmentShader),
      plain_("plain sprite", kPlainFragmentShader),
      rounded_("rounded rectangles", kRoundedFragmentShader),
      icons_("icons", kIconsFragmentShader),
      disc_("particles", kDiscFragmentShader),
      blot_("contact shadows", kBlotFragmentShader) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, shape)));
    glBindVertexArray(0);
    white_ = CoverageTexture(1, {255});
}

SpriteBatch::~SpriteBatch() {
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

unsigned SpriteBatch::discTexture() {
    return kDisc;
}

unsigned SpriteBatch::blotTexture() {
    return kBlot;
}

void SpriteBatch::Begin(const Mat4& viewProjection) {
    vertices_.clear();
    viewProjection_ = viewProjection;
}

void SpriteBatch::UseTexture(unsigned texture) {
    if (texture != texture_ && !vertices_.empty()) Flush();
    texture_ = texture;
}

void SpriteBatch::Quad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                       const ColorRGBA& color, unsigned texture) {
    UseTexture(texture);
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back({corners[static_cast<std::size_t>(i)], uvs[static_cast<std::size_t>(i)], color});
}

void SpriteBatch::Quad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                       const std::array<ColorRGBA, 4>& colors, unsigned texture) {
    UseTexture(texture);
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const auto at = static_cast<std::size_t>(i);
        vertices_.push_back({corners[at], uvs[at], colors[at]});
    }
}

void SpriteBatch::Triangle(const std::array<Vec3, 3>& corners, const ColorRGBA& color) {
    UseTexture(white_);
    for (const Vec3& corner : corners) vertices_.push_back({corner, {0.5f, 0.5f}, color});
}

void SpriteBatch::Shape(Vec2 lo, Vec2 hi, float radius, Icon icon, const ColorRGBA& color) {
    UseTexture(icon == Icon::None ? kRounded : kIcons);
    const Vec2 half = (hi - lo) * 0.5f;
    const Vec4 shape(half, std::clamp(radius, 0.0f, std::min(half.x, half.y)), static_cast<float>(icon));
    const Vec3 corners[4] = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
    const Vec2 offsets[4] = {-half, {half.x, -half.y}, half, {-half.x, half.y}};
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back(
            {corners[static_cast<std::size_t>(i)], offsets[static_cast<std::size_t>(i)], color, shape});
}

const SpriteBatch::Filler& SpriteBatch::FillerFor(unsigned texture) const {
    switch (texture) {
        case kRounded:
            return rounded_;
        case kIcons:
            return icons_;
        case kDisc:
            return disc_;
        case kBlot:
            return blot_;
        default:
            return texture == white_ ? plain_ : textured_;
    }
}

void SpriteBatch::Flush() {
    if (vertices_.empty()) return;
    glDisable(GL_CULL_FACE);  // flat things are seen from either side
    const Filler& filler = FillerFor(texture_);
    filler.program.Use();
    glUniformMatrix4fv(filler.viewProjectionLocation, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, &filler == &textured_ ? texture_ : white_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

}  // namespace engine

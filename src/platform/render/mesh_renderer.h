#pragma once
// MeshRenderer: draws one of the built-in meshes with a material. Several renderers share one
// material asset; a renderer that wants to change its look (a highlight flash, a fading
// trajectory dot) asks for its own copy through material(), and the shared asset stays as
// authored for everyone else.
#include <array>
#include <memory>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"

namespace engine {

// Unit meshes centred on the origin: a sphere of diameter 1, a 1x1 quad in the XY plane facing
// -Z (towards a camera looking along +Z), a cube of side 1, and a capsule of diameter 1 and
// height 2 along Y (a limb of radius r and length h is scaled by 2r, h / 2, 2r).
enum class PrimitiveMesh { Sphere, Quad, Cube, Capsule };

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr std::array names{"Sphere", "Quad", "Cube", "Capsule"};
};

class MeshRenderer : public Component {
public:
    static constexpr const char* TypeName = "MeshRenderer";
    PrimitiveMesh mesh = PrimitiveMesh::Sphere;
    // Draw order among overlapping transparent renderers: higher draws later, on top.
    int sortingOrder = 0;

    void Describe(Fields& f) override;

    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    // Replaces the shared material; an own copy taken from the previous one is dropped.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // The renderer's own material, made on first call as a copy of the shared one (an empty
    // material when there is none). Changing it changes this renderer only.
    const std::shared_ptr<Material>& material();
    // Makes `material` this renderer's own material as it is, without copying it.
    void SetMaterial(std::shared_ptr<Material> material);
    bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }
    // What gets drawn: the own material when there is one, else the shared one (may be empty).
    const std::shared_ptr<Material>& renderedMaterial() const {
        return ownMaterial_ ? ownMaterial_ : sharedMaterial_;
    }

    // The world-space box around the mesh under the object's full world transform.
    Bounds bounds() const;

private:
    std::shared_ptr<Material> sharedMaterial_;
    std::shared_ptr<Material> ownMaterial_;
};

}  // namespace engine

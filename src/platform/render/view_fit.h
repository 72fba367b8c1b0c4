#pragma once
// Where to put a camera so that a set of spheres fills a part of its picture: the camera keeps
// its rotation and field of view and moves back (or in) until every sphere is whole inside the
// given part of the screen, as close as that allows.
#include <vector>

#include "platform/math.h"
#include "platform/ui/rect.h"

namespace engine {

struct Sphere {
    Vec3 centre;
    float radius = 0;
};

struct ViewFit {
    float fieldOfView = 60;  // vertical, degrees
    float aspect = 1;        // width over height of the whole picture
    float nearClip = 0.3f;
    // The part of the picture the spheres must stay in, as fractions of its width and height
    // (origin bottom-left): the screen less its bars and notches.
    Rect viewport{{0, 0}, {1, 1}};
};

// The camera position. Along the direction that is not the tight one the spheres are centred in
// the viewport. `spheres` must not be empty.
Vec3 FitSpheresInView(const Quat& rotation, const ViewFit& view, const std::vector<Sphere>& spheres);

}  // namespace engine

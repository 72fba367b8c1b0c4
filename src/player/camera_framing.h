#pragma once
// CameraFraming: puts the camera where it sees the whole board and the player's whole hop inside
// the screen's safe area, as large as they fit. The camera keeps its authored angle and field of
// view and only moves; the framing is worked out again on every level load and whenever the
// screen changes size (a rotated phone, a resized window), so a one-ball board fills the screen
// as a full one does.
//
// The safe area is the screen less `safeTop`, `safeBottom` and `safeSides`, in the units of
// `canvas` (so they follow the UI's bars on every screen), and never less than `minimumInset` of
// the screen's height (status bars, notches, rounded corners) at the top and bottom.
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/render/view_fit.h"

class Level;
class Spawner;
namespace engine {
class Canvas;
}
namespace FSM {
class PlayerController;
}

class CameraFraming : public engine::Component {
public:
    static constexpr const char* TypeName = "CameraFraming";
    engine::Ref<FSM::PlayerController> player;
    engine::Ref<Spawner> board;
    engine::Ref<engine::Canvas> canvas;
    float safeTop = 0;
    float safeBottom = 0;
    float safeSides = 0;
    float minimumInset = 0.04f;
    // Room around every ball, in world units: a merging ball swells for a moment.
    float margin = 0.1f;

    void Describe(engine::Fields& f) override;

    // Where the framed camera stands.
    engine::Vec3 framedPosition() const { return position_; }
    // The part of the screen the board and the hop are kept in, as fractions of its width and
    // height.
    engine::Rect SafeViewport() const;

    // Frames `level`'s board as built at the board's position.
    void FrameLevel(const Level& level);

protected:
    void OnCreate() override;
    void LateUpdate() override;

private:
    void Reframe();

    engine::Quat rotation_ = engine::kIdentity;
    engine::Vec3 position_{0, 0, 0};
    engine::Vec2 framedScreen_{0, 0};
    // What must stay in view: a sphere per board cell and a chain of spheres over the hop.
    std::vector<engine::Sphere> spheres_;
};

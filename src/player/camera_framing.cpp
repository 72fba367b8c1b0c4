/*
 * Turns a level into spheres that must stay visible and moves the camera, at a fixed rotation, to
 * where they fit the safe viewport. FrameLevel only gathers the spheres and invalidates
 * framedScreen_; LateUpdate sees the mismatch and calls Reframe, which also covers a resized
 * screen. CameraFollow, if present on the same object, then bends a copy of the result before it
 * reaches the transform.
 */
#include "player/camera_framing.h"

#include <algorithm>

#include "board/level.h"
#include "board/spawner.h"
#include "flow/level_manager_base.h"
#include "platform/input.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"

void CameraFraming::Describe(engine::Fields& f) {
    f("player", player)("board", board)("canvas", canvas);
    f("safeTop", safeTop)("safeBottom", safeBottom)("safeSides", safeSides)("minimumInset", minimumInset);
    f("margin", margin);
}

void CameraFraming::OnCreate() {
    // The authored rotation is read once, here: later the transform may hold a pose bent by
    // CameraFollow.
    rotation_ = transform().rotation();
    position_ = transform().position();
    Subscribe(LevelManagerBase::LevelLoadedEvent, [this](Level* level) {
        if (level) FrameLevel(*level);
    });
}

engine::Rect CameraFraming::SafeViewport() const {
    const engine::Vec2 screen = engine::Input::screenSize();
    if (screen.x <= 0 || screen.y <= 0) return {{0, 0}, {1, 1}};
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const float top = std::max(safeTop * scale, minimumInset * screen.y) / screen.y;
    const float bottom = std::max(safeBottom * scale, minimumInset * screen.y) / screen.y;
    const float side = std::min(safeSides * scale / screen.x, 0.25f);
    // Bars taller than the screen leave at least its middle fifth to play in.
    const float spare = 1 - top - bottom;
    if (spare < 0.2f) {
        // Both bars shrink by the same share. With top 0.5 and bottom 0.4, spare is 0.1 and cut is
        // 0.1 / 0.9, so they become about 0.444 and 0.356 and leave exactly 0.2.
        const float cut = (0.2f - spare) / std::max(top + bottom, 1e-6f);
        return {{side, bottom * (1 - cut)}, {1 - 2 * side, 0.2f}};
    }
    return {{side, bottom}, {1 - 2 * side, spare}};
}

void CameraFraming::FrameLevel(const Level& level) {
    spheres_.clear();
    const engine::Vec3 origin = board ? board->transform().position() : engine::Vec3(0, 0, 0);
    const float radius = 0.5f + margin;
    int topRow = 0;
    const std::vector<SpawnRequestInfo::ListOfInts>& table = level.info.table;
    for (std::size_t c = 0; c < table.size(); ++c) {
        const int rows = table[c].Count();
        topRow = std::max(topRow, rows - 1);
        for (int r = 0; r < rows; ++r)
            spheres_.push_back(
                {origin + engine::Vec3(0, static_cast<float>(r), static_cast<float>(c)), radius});
    }
    // The hop, as a column of spheres as wide as the squashed ball, overlapping so that their
    // union covers the whole rounded column from its lowest point to its highest.
    if (player && player->idleState && player->idleState->jumpParamters) {
        // HopExtentOver works on its own copy of the height curve, so the framing needs no earlier
        // Enter of the idle state and leaves the shared tuning untouched.
        const FSM::IdleState::HopExtent hop = player->idleState->HopExtentOver(topRow);
        const engine::Vec3 base = FSM::IdleState::HopOrigin();
        const float r = hop.halfWidth + margin;
        // The end centres sit one radius inside the padded hop, so the outer spheres touch its
        // ends and don't overshoot them.
        const float low = base.y + hop.lowest - margin + r, high = base.y + hop.highest + margin - r;
        // Centres lie at most half a radius apart: a span of 1.5 with r = 0.6 gives 5 steps and 6
        // spheres. The minimum of 1 keeps the division by steps valid for a hop no taller than one
        // sphere.
        const int steps = std::max(1, static_cast<int>(std::ceil((high - low) / (0.5f * r))));
        for (int i = 0; i <= steps; ++i)
            spheres_.push_back(
                {{base.x, low + (high - low) * static_cast<float>(i) / static_cast<float>(steps), base.z},
                 r});
    }
    framedScreen_ = {0, 0};  // frame again at the next late update
}

void CameraFraming::Reframe() {
    const engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    const engine::Vec2 screen = engine::Input::screenSize();
    // Recorded before the early return, so a framing that can't be done is not tried again every
    // frame; the next level load or resize triggers it.
    framedScreen_ = screen;
    if (!camera || spheres_.empty() || screen.x <= 0 || screen.y <= 0) return;
    engine::ViewFit view;
    view.fieldOfView = camera->fieldOfView;
    view.aspect = screen.x / screen.y;
    view.nearClip = camera->nearClip;
    view.viewport = SafeViewport();
    position_ = engine::FitSpheresInView(rotation_, view, spheres_);
}

void CameraFraming::LateUpdate() {
    if (engine::Input::screenSize() != framedScreen_) Reframe();
    // Apply gets copies, so its bend starts from the framed pose each frame and never accumulates.
    engine::Vec3 position = position_;
    engine::Quat rotation = rotation_;
    if (CameraFollow* follow = gameObject().GetComponent<CameraFollow>()) follow->Apply(position, rotation);
    transform().SetPositionAndRotation(position, rotation);
}

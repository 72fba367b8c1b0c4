#include "player/attack_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/ball.h"
#include "board/spawner.h"
#include "platform/fields.h"
#include "platform/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/time.h"
#include "player/player_controller.h"

namespace FSM {

namespace {

constexpr float kBallRadius = 0.5f;
// The flying ball's radius, stretched along its flight.
constexpr float kFlyingRadius = 0.65f;

// Whether a ball flying along +z at `position` has left the main camera's picture on the side it
// is flying to, so it cannot come back into view.
bool GoneFromView(const engine::Vec3& position) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vec3 at = camera->WorldToScreenPoint(position);
    if (at.z <= 0) return false;
    const engine::Vec2 centre(at);
    const engine::Vec2 travel =
        engine::Vec2(camera->WorldToScreenPoint(position + engine::Vec3(0, 0, 1))) - centre;
    const float radius = glm::length(
        engine::Vec2(camera->WorldToScreenPoint(position + camera->transform().up() * kFlyingRadius)) -
        centre);
    const engine::Vec2 size = engine::Input::screenSize();
    if (std::fabs(travel.x) >= std::fabs(travel.y))
        return travel.x > 0 ? centre.x - radius > size.x : centre.x + radius < 0;
    return travel.y > 0 ? centre.y - radius > size.y : centre.y + radius < 0;
}

}  // namespace

void AttackState::Describe(engine::Fields& f) {
    f("forwardSpeed", forwardSpeed)("stretchSpeed", stretchSpeed)("outOfBoundsZ", outOfBoundsZ);
    f("stretch", stretch)("radius", radius)("radius2", radius2)("layermask", layermask);
    f("missSpeed", missSpeed);
}

// The board stands still while the ball flies: it settled before the tap.
void AttackState::Enter() {
    lastPosition = transform().position();
    firedFrom_ = lastPosition;
    pastBoardZ_ = std::numeric_limits<float>::infinity();
    if (const Spawner* board = Spawner::Instance()) {
        float farthest = -std::numeric_limits<float>::infinity();
        for (const engine::Ref<Ball>& ball : board->balls)
            if (ball && ball->gameObject().activeInHierarchy())
                farthest = std::max(farthest, ball->transform().position().z);
        if (farthest > -std::numeric_limits<float>::infinity()) pastBoardZ_ = farthest + kBallRadius + radius;
    }
}

void AttackState::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& controller = transform();
    engine::Transform& ball = playerController->ball()->transform();

    engine::Vec3 position = controller.position();
    const bool clear = missSpeed > forwardSpeed && position.z > pastBoardZ_;
    position.z += (clear ? missSpeed : forwardSpeed) * dt;
    controller.SetPosition(position);
    const engine::Vec3 flightScale{1 - stretch, 1 - stretch, 1 + stretch};
    controller.SetLocalScale(engine::MoveTowards(controller.localScale(), flightScale, stretchSpeed * dt));
    ball.SetLocalPosition(engine::MoveTowards(ball.localPosition(), {0, 0, 0}, stretchSpeed * dt));

    // A shot that struck nothing is over once it is out of the picture (or past outOfBoundsZ):
    // the next ball comes without waiting for this one to fly on unseen.
    if (position.z > outOfBoundsZ || GoneFromView(ball.position())) {
        playerController->ChangeState(playerController->idleState);
        MissedEvent.Raise(firedFrom_);
        return;
    }

    const engine::Vec3 step = position - lastPosition;
    const float length = glm::length(step);
    // A frame without motion still tests what the sphere touches where it stands.
    const engine::Vec3 direction = length > 0 ? step / length : engine::Vec3(0, 0, 1);
    const int hits =
        engine::Physics::SphereCastNonAlloc(lastPosition, radius, direction, raycastResults.data(), kMaxHits,
                                            length, layermask, engine::QueryTriggers::Collide);
    Ball* struck =
        hits > 0 ? raycastResults[0].collider->gameObject().GetComponentInChildren<Ball>() : nullptr;
    if (struck) {
        const int value = playerController->ball()->index;
        if (struck->index == value) {
            MergeWith(*struck);
        } else if (Ball* equal = FindEqualNearby(value)) {
            MergeWith(*equal);
        } else {
            struck->OnCollision(false);
            playerController->ChangeState(playerController->recoilState);
        }
    }
    lastPosition = controller.position();
}

Ball* AttackState::FindEqualNearby(int value) {
    const int found =
        engine::Physics::OverlapSphereNonAlloc(transform().position(), radius2, colliderResults.data(),
                                               kMaxHits, layermask, engine::QueryTriggers::Collide);
    for (int i = 0; i < found; ++i) {
        Ball* candidate = colliderResults[static_cast<std::size_t>(i)]->gameObject().GetComponent<Ball>();
        if (candidate && candidate->index == value) return candidate;
    }
    return nullptr;
}

void AttackState::MergeWith(Ball& ball) {
    ball.OnCollision(true);
    transform().SetPosition({0, 0, 0});
    transform().SetLocalScale({1, 1, 1});
    // Hidden until the board has settled and allows the next ball.
    playerController->gameObject().SetActive(false);
}

}  // namespace FSM

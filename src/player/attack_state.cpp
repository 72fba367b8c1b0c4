#include "player/attack_state.h"

#include "board/ball.h"
#include "platform/fields.h"
#include "platform/physics/collider.h"
#include "platform/time.h"
#include "player/player_controller.h"

namespace FSM {

void AttackState::Describe(engine::Fields& f) {
    f("forwardSpeed", forwardSpeed)("stretchSpeed", stretchSpeed)("outOfBoundsZ", outOfBoundsZ);
    f("stretch", stretch)("radius", radius)("radius2", radius2)("layermask", layermask);
}

void AttackState::Enter() {
    lastPosition = transform().position();
}

void AttackState::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& controller = transform();
    engine::Transform& ball = playerController->ball()->transform();

    engine::Vec3 position = controller.position();
    position.z += forwardSpeed * dt;
    controller.SetPosition(position);
    const engine::Vec3 flightScale{1 - stretch, 1 - stretch, 1 + stretch};
    controller.SetLocalScale(engine::MoveTowards(controller.localScale(), flightScale, stretchSpeed * dt));
    ball.SetLocalPosition(engine::MoveTowards(ball.localPosition(), {0, 0, 0}, stretchSpeed * dt));

    if (position.z > outOfBoundsZ) {
        playerController->ChangeState(playerController->idleState);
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

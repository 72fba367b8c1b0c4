/*
 * Gives a ball on the board its value, look, grid cell and reaction to being struck. Materials and
 * value changes go through the BallParameters held by the current Spawner, and without one those
 * steps are skipped. A merging hit promotes the ball at once, then plays a squash as a routine
 * over several frames and raises PromotedEvent at its end; a declined hit plays a weaker squash
 * and leaves the value alone. Colliders are entered in a shared map from collider to ball, which
 * each ball joins on creation and leaves on destruction.
 */
#include "board/ball.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "board/ball_parameters.h"
#include "board/spawner.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {

constexpr float kMergeHitStrength = 1;
constexpr float kDeclineHitStrength = 0.25f;
constexpr float kNeighbourHitStrength = 0.25f;

BallParameters* BoardParameters() {
    Spawner* spawner = Spawner::Instance();
    return spawner ? spawner->parameters.get() : nullptr;
}

void SquashBall(Ball* ball, float value, AxisSigned along, float strength) {
    if (ball && ball->squash) ball->squash->SetInterpolator(value, along, strength);
}

// The renderers the ball shows, in hierarchy order: its own and those of descendants that are
// switched on. Whether the ball itself is in an active hierarchy does not matter: the player's
// ball takes its first value while the player is still hidden, and must show it once shown.
void CollectShownRenderers(const engine::SceneObject& object, std::vector<engine::MeshRenderer*>& out) {
    object.GetComponents(out);
    for (const auto& child : object.children())
        if (child->activeSelf()) CollectShownRenderers(*child, out);
}

}  // namespace

void Ball::Describe(engine::Fields& f) {
    f("index", index)("mergeParticles", mergeParticles)("declineParticles", declineParticles);
    f("collider", collider)("squash", squash)("highlight", highlight);
}

void Ball::OnCreate() {
    if (!collider) return;
    // A collider already taken by another ball stays with that one.
    if (dictColliderToBall.emplace(collider.get(), this).second) registeredCollider_ = collider.get();
}

void Ball::OnDestroy() {
    if (registeredCollider_) dictColliderToBall.erase(registeredCollider_);
}

void Ball::Initialize(int valueIndex) {
    // The index is set before InitializeBall receives the ball, and links from an earlier place on
    // the board are dropped.
    index = valueIndex;
    neighbours = {};
    if (BallParameters* parameters = BoardParameters()) parameters->InitializeBall(*this);
    if (highlight) highlight->Initialize();
}

void Ball::Refresh() {
    BallParameters* parameters = BoardParameters();
    if (!parameters) return;
    renderers_.clear();
    CollectShownRenderers(gameObject(), renderers_);
    // Hierarchy order decides the roles: the first shown renderer takes the ball material and the
    // second the label material, so reordering the children swaps them. Further renderers are left
    // as they are.
    if (renderers_.size() > 0) renderers_[0]->SetSharedMaterial(parameters->GetBallMaterial(*this));
    if (renderers_.size() > 1) renderers_[1]->SetSharedMaterial(parameters->GetLabelMaterial(*this));
}

// The ball takes the next number: its colour, its burst of particles and the merge news.
void Ball::Promote() {
    if (BallParameters* parameters = BoardParameters()) parameters->Increment(*this, true);
    // Comes before the particles, which take their colour from the highlight.
    if (highlight) highlight->Initialize();
    DoMergeParticles();
    MergedEvent.Raise(this);
}

// Promotes without a squash, so PromotedEvent, if asked for, follows MergedEvent immediately.
void Ball::NextValue(bool raiseEvent) {
    Promote();
    if (raiseEvent) PromotedEvent.Raise(this);
}

void Ball::OnCollision(bool merge) {
    if (merge) {
        Promote();
        // The board resolves only once the hit's squash has played.
        StartRoutine(Collision(kMergeHitStrength, [this] { PromotedEvent.Raise(this); }));
    } else {
        if (declineParticles)
            engine::Instantiate(*declineParticles, transform().position(), engine::kIdentity);
        StartRoutine(Collision(kDeclineHitStrength, {}));
        DeclinedEvent.Raise(this);
    }
}

void Ball::DoMergeParticles() {
    if (!mergeParticles) return;
    engine::SceneObject* effect =
        engine::Instantiate(*mergeParticles, transform().position(), engine::kIdentity);
    if (!effect || !highlight) return;
    std::vector<engine::ParticleSystem*> systems;
    effect->GetComponentsInChildren(systems);
    for (engine::ParticleSystem* system : systems) system->startColor = highlight->mainColor();
}

bool Ball::IsGrounded() const {
    return Position().y == 0 || GetNeighbour(Neighbour::Lower) != nullptr;
}

engine::Vec2i Ball::Position() const {
    const engine::Vec3 p = transform().position();
    // World z gives the column and y the row, each rounded to the nearest integer: z 2.6 and y 0.9
    // give {3, 1}.
    return {static_cast<int>(std::lround(p.z)), static_cast<int>(std::lround(p.y))};
}

std::string Ball::ToString() const {
    // at() throws std::out_of_range for a bad index; a negative one becomes huge in the cast and
    // throws too.
    return fmt::format("{0}", BallParameters::powers.at(static_cast<std::size_t>(index)));
}

// onComplete is taken by value so that it lives in the coroutine across its suspensions.
engine::Routine Ball::Collision(float strength, std::function<void()> onComplete) {
    const engine::Ref<Ball> upper = neighbours[static_cast<std::size_t>(Neighbour::Upper)];
    const engine::Ref<Ball> lower = neighbours[static_cast<std::size_t>(Neighbour::Lower)];
    const engine::Ref<Ball> next = neighbours[static_cast<std::size_t>(Neighbour::Next)];
    Spawner* spawner = Spawner::Instance();
    const float duration = spawner ? spawner->squashDuration : 0;
    float t = 0;
    // With a duration of 0.5 and frames of 0.125, v runs 0, 0.25, 0.5, 0.75 and never reaches 1. A
    // duration of 0 skips the loop, so nothing divides by zero and onComplete runs without a wait.
    while (t < duration) {
        const float v = t / duration;
        SquashBall(upper.get(), v, AxisSigned::NegativeY, kNeighbourHitStrength);
        SquashBall(lower.get(), v, AxisSigned::Y, kNeighbourHitStrength);
        SquashBall(next.get(), v, AxisSigned::NegativeZ, kNeighbourHitStrength);
        if (squash) squash->SetInterpolator(v, engine::Axis::Z, strength);
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    if (squash) squash->SetInterpolator(0, engine::Axis::Z, 1);
    // A declined hit passes an empty function, and calling that would throw.
    if (onComplete) onComplete();
}

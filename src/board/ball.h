#pragma once
#include <vector>
// Ball: one numbered ball, on the board or shot by the player. It keeps a value index (not the
// value), shows the materials of that index, reads its grid cell from its world position and
// holds links to the four balls around it, which the board rebuilds before every use.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "board/highlight.h"
#include "board/neighbour.h"
#include "board/squash.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/physics/collider.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/template.h"

class Ball : public engine::Component {
public:
    static constexpr const char* TypeName = "Ball";
    int index = 0;
    // Every live ball that has a collider, by that collider.
    static inline std::unordered_map<const engine::Collider*, Ball*> dictColliderToBall;
    std::array<engine::Ref<Ball>, 4> neighbours;
    // Raised when the player's ball bounced off this one (unequal values), for sound and the like.
    static inline engine::Event<Ball*> DeclinedEvent;
    // Raised when a hit raised this ball's value, once its squash has played.
    engine::Event<Ball*> PromotedEvent;
    // Raised whenever a merge raises a ball's value (the player's hit or a merge on the board),
    // the ball already showing its new value.
    static inline engine::Event<Ball*> MergedEvent;
    std::shared_ptr<engine::Template> mergeParticles;
    std::shared_ptr<engine::Template> declineParticles;
    engine::Ref<engine::Collider> collider;
    engine::Ref<Squash> squash;
    engine::Ref<Highlight> highlight;

    void Describe(engine::Fields& f) override;

    void Initialize(int valueIndex);
    // Puts the body material of the value on the first active mesh renderer (in hierarchy order)
    // and the label material on the second.
    virtual void Refresh();
    void NextValue(bool raiseEvent);
    // The player's ball hit this one: `merge` when their values were equal.
    void OnCollision(bool merge);
    void DoMergeParticles();

    void SetNeighbour(Neighbour direction, Ball* ball) {
        neighbours[static_cast<std::size_t>(direction)] = ball;
    }
    Ball* GetNeighbour(Neighbour direction) const {
        return neighbours[static_cast<std::size_t>(direction)].get();
    }

    // On row 0, or resting on a linked ball.
    bool IsGrounded() const;
    // Column = world z rounded, row = world y rounded.
    engine::Vec2i Position() const;
    // The value, "16" for index 3.
    std::string ToString() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::vector<engine::MeshRenderer*> renderers_;  // reused by Refresh, so a new value costs no list
    engine::Routine Collision(float strength, std::function<void()> onComplete);
    void Promote();

    const engine::Collider* registeredCollider_ = nullptr;
};

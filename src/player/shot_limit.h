#pragma once
// ShotLimit: a level's optional limit on shots. Every shot takes one from `shotsLeft`, which the
// in-game screen shows; once none is left and the last shot has played out without reaching the
// target (the player is back, waiting with a new ball), the level is failed. The player is
// hidden then: there is no shot for that ball. A level without a limit shows no counter.
#include <memory>

#include "foundation/shared_variables.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

class Level;
namespace FSM {
class PlayerController;
}

class ShotLimit : public engine::Component {
public:
    static constexpr const char* TypeName = "ShotLimit";
    std::shared_ptr<IntVariable> shotsLeft;
    engine::Ref<FSM::PlayerController> player;
    // The counter on screen, shown only while the level has a limit.
    engine::Ref<engine::SceneObject> counter;

    void Describe(engine::Fields& f) override;

    // The current level's limit, 0 for none.
    int limit() const { return limit_; }
    // A level failed on its limit plays on with `extra` more shots: the player's ball comes back
    // and the game returns to play. False, changing nothing, unless the level was failed so.
    bool GrantShots(int extra);

protected:
    void OnCreate() override;
    void LateUpdate() override;

private:
    void OnLevelLoaded(Level* level);
    void OnPlayerShot();

    int limit_ = 0;
};

#pragma once
// EffectsManager: owns short-lived effect objects, as its children or registered by whoever made
// them (the board's winning burst among them), and destroys them whenever the game goes back to
// the main menu.
#include <vector>

#include "flow/game_state.h"
#include "foundation/manager.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

class EffectsManager : public Pavoran::Manager::Manager<EffectsManager> {
public:
    static constexpr const char* TypeName = "EffectsManager";

    std::vector<engine::Ref<engine::SceneObject>> registered;

    void Describe(engine::Fields& f) override { f("registered", registered); }

    // The same object may be registered more than once.
    void Register(engine::SceneObject* sceneObject) { registered.emplace_back(sceneObject); }

protected:
    void OnCreate() override;

private:
    void OnGameStateChanged(GameStateChange change);
};

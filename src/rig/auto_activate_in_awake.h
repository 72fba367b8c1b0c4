#pragma once
// AutoActivateInAwake: switches on a list of objects when it is created (objects authored off so
// they stay out of the way while the scene is edited). Nothing happens when it is disabled.
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

class AutoActivateInAwake : public engine::Component {
public:
    static constexpr const char* TypeName = "AutoActivateInAwake";
    std::vector<engine::Ref<engine::SceneObject>> toActivate;
    std::vector<engine::Ref<engine::SceneObject>> toActivateInEditorOnly;  // the game leaves these alone

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;
};

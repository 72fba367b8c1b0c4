#pragma once
// UIManagerBase: the scene's holder of the screens' blend rules. UIManager is the one placed in
// the scene.
#include <memory>
#include <vector>

#include "foundation/manager.h"
#include "screens/ui_screens_blends.h"

class UIManagerBase : public Pavoran::Manager::Manager<UIManagerBase> {
public:
    static constexpr const char* TypeName = "UIManagerBase";

    std::shared_ptr<UIScreensBlends> blends;

    // Empty when no blends asset is authored: every change is then applied at once.
    const std::vector<BlendSetting>& Blends() const;

    void Describe(engine::Fields& f) override { f("blends", blends); }

protected:
    UIManagerBase() = default;
};

class UIManager : public UIManagerBase {
public:
    static constexpr const char* TypeName = "UIManager";
};

// The rule of the scene's UI manager for this change, or nullptr (no manager, or no rule).
const BlendSetting* FindSceneBlend(GameStateChange change);

#pragma once
// DeveloperPanel: the panel that a hidden tap sequence opens on the settings screen. It names the
// level that was loaded last and offers a shortcut that wins it; the frame rate beside them is
// the FpsCounter's, wired in the panel's template.
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/text.h"

class DeveloperPanel : public engine::Component {
public:
    static constexpr const char* TypeName = "DeveloperPanel";
    engine::Ref<engine::Text> levelName;

    // Wins the level being shown, as though its target had just been reached.
    void CompleteLevel();

    void Describe(engine::Fields& f) override;

protected:
    void Update() override;
};

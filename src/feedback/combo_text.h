#pragma once
// ComboText: counts the board's merges since the last player ball and shows the chain as
// "x2!", "x3!"... over the board, each step a little bigger, then fades the display out.
//
// The display `toggleTarget` must be a child of this component's object: hiding it must not
// stop the fade that this component runs.
#include "foundation/reinitialized_on_level_load.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

class ComboText : public ReinitializedOnLevelLoad {
public:
    static constexpr const char* TypeName = "ComboText";
    engine::Ref<engine::SceneObject> toggleTarget;
    engine::Ref<engine::Text> textmesh;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float fontIncrementMultiplier = 12;  // font size added per merge
    float comeInDelay = 0.05f;
    float fadeDelay = 0.6f;
    float fadeDuration = 0.4f;
    int comboCount = 0;
    float initialFontSize = 0;

    void Describe(engine::Fields& f) override;

    void Initialize() override;
    // Counts one more merge and shows it at once, without a fade (for editor bindings).
    void Next();

protected:
    void OnCreate() override;

private:
    void OnPlayerSpawnAllowed() { comboCount = 0; }
    void OnMerge();
    // One merge more: the count and the text and size that show it.
    void Advance();
    engine::Routine FadeOut();
};

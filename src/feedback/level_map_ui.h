#pragma once
// LevelMapUI: the level map, shown in the LevelMap state. The levels stand on a path from the
// bottom up, each with its number and the best stars won on it; the player's own level is marked
// and the path opens on the stretch that holds it, with the next few levels still locked above.
// Any level reached can be tapped to play it again; the player's progress stays where it is. The
// map also shows the stars won in all and the next goal. LevelMapButton opens the map.
#include <vector>

#include "feedback/open_screen_button.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "screens/base_ui.h"

class LevelMapUI : public BaseUI<LevelMapUI> {
public:
    static constexpr const char* TypeName = "LevelMapUI";

    engine::Ref<engine::Button> closeButton;
    // The path's stops from the bottom up; each has a "Number" text, a "Stars" object whose
    // children are the three star images, and a "Here" marker shown on the player's level.
    std::vector<engine::Ref<engine::Button>> nodes;
    engine::Ref<engine::Text> goal;
    // Locked stops shown above the player's level when the path allows.
    int lockedAhead = 3;
    engine::ColorRGBA reachedColor{0.36f, 0.49f, 0.98f, 1};
    engine::ColorRGBA currentColor{1, 0.78f, 0.34f, 1};
    engine::ColorRGBA lockedColor{0.22f, 0.24f, 0.36f, 1};
    engine::ColorRGBA starFilled{1, 0.78f, 0.34f, 1};
    engine::ColorRGBA starEmpty{0.12f, 0.13f, 0.22f, 1};

    LevelMapUI() { activeState = GameState::LevelMap; }

    void Init() override;
    void Activate(GameStateChange change) override;
    void ApplyEditorDefaults() override;
    void Describe(engine::Fields& f) override;

    // The level index of the lowest stop shown.
    int firstShown() const { return first_; }
    // Plays the level at stop `node` again when it has been reached; false when it has not.
    bool Choose(int node);

private:
    void Refresh();
    int first_ = 0;
};

#pragma once
// LevelMapUI: the level map, shown in the LevelMap state. The levels stand on a path from the
// bottom up, each with its number and the best stars won on it; the player's own level is marked
// and the path opens on the stretch that holds it, with the next few levels still locked above.
// Any level reached can be tapped to play it again; the player's progress stays where it is. The
// map also shows the stars won in all and the next goal. LevelMapButton opens the map.
//
// A path longer than the stops on screen scrolls with a finger drag, from level 1 at the bottom
// to the locked stops above the player's level; it settles on whole stops when the finger lifts,
// and a press that dragged plays no level. The stops are the same few objects all along: each
// takes the level that scrolls into its stretch.
#include <vector>

#include "feedback/open_screen_button.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/text.h"
#include "screens/base_ui.h"

class LevelMapUI : public BaseUI<LevelMapUI>, public engine::DragHandler {
public:
    static constexpr const char* TypeName = "LevelMapUI";

    engine::Ref<engine::Button> closeButton;
    // The path's stops from the bottom up; each has a "Number" text, a "Stars" object whose
    // children are the three star images, and a "Here" marker shown on the player's level.
    std::vector<engine::Ref<engine::Button>> nodes;
    engine::Ref<engine::Text> goal;
    // The dots between the stops, one fewer than the stops, each kept halfway between its two.
    engine::Ref<engine::SceneObject> steps;
    // The path turns back every this many stops: the stops' sideways places repeat with it.
    int turnEvery = 4;
    float dragThreshold = 0.2f;  // of a stop's spacing: less movement is still a tap
    float settleDuration = 0.15f;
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
    // How far the path is scrolled, in stops from level 1 at the lowest stop; the most it goes.
    double scroll() const { return scroll_; }
    double maxScroll() const { return maxScroll_; }
    // Plays the level at stop `node` again when it has been reached; false when it has not.
    bool Choose(int node);

    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;

private:
    void Refresh();
    void ScrollTo(double scroll);
    engine::Routine Settle();

    int first_ = 0;
    // In double: a float would not tell the levels at the far end of the int range apart.
    double scroll_ = 0, maxScroll_ = 0;
    double scrollAtPress_ = 0;
    bool dragged_ = false;
    engine::RoutineHandle settling_;
    // The path as authored: the lowest stop's height, the spacing, the stops' sideways places.
    float bottom_ = 0, spacing_ = 0;
    std::vector<float> across_;
};

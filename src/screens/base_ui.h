#pragma once
// BaseUI<T>: one screen of the game (T being the screen's own class), shown in the game states
// of `activeState` and hidden in every other. Each change of state either fades the screen's
// canvas group or switches it at once, as the UI manager's blend rules say for that exact
// (from, to) pair.
//
// Shown: `contents` (the screen object's first child) active, pointer hits taken, alpha 1 or
// rising to it. Hidden: `contents` inactive, hits passing through, alpha 0 or falling to it, with
// `contents` staying active until the fade has ended.
//
// A change of state takes over from a fade still under way on the screen: left running, a
// fade-out would switch off at its end a screen that has been shown again since (a menu opened
// and closed within the fade would come back without its tap area). A change without a rule that
// only confirms where the screen is heading leaves the fade to finish: after a settings reload
// the tap starts gameplay twice, and the second start must not cut the first one's fades.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "flow/game_state.h"
#include "flow/game_state_subscription.h"
#include "foundation/manager.h"
#include "foundation/motion_settings.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "screens/text_from_variable.h"
#include "screens/ui_manager.h"

template <class T>
class BaseUI : public Pavoran::Manager::Manager<T> {
public:
    GameState activeState = GameState::None;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::SceneObject> contents;

    void Describe(engine::Fields& f) override { f("activeState", activeState)("canvasGroup", canvasGroup); }

    // Shows the screen: faded in when a rule names the change, else at once.
    virtual void Activate(GameStateChange change) {
        HoldTexts(false);
        if (const BlendSetting* blend = FindSceneBlend(change)) {
            // Taking turns waits out the other screen's fade, as short as the fades themselves.
            const float wait =
                blend->delay + (blend->inTurn ? MotionSettings::FadeSeconds(blend->duration) : 0);
            if (wait > 0) {
                // Hidden until the rule's moment, so the game is seen first (the winning ball), or
                // the screen going out has gone.
                DeactivateImmediate();
                StartTransition(DoDelayedAction(wait, [this, d = blend->duration] { FadeIn(d); }),
                                Heading::In);
                return;
            }
            FadeIn(blend->duration);
            return;
        }
        if (Transitioning(Heading::In)) return;
        StopTransition();
        ActivateImmediate();
    }

    // Hides the screen. Only a screen that was showing fades out; one that was hidden already
    // stays hidden, whatever the rules say.
    virtual void Deactivate(GameStateChange change) {
        if (Contains(activeState, change.from)) {
            if (const BlendSetting* blend = FindSceneBlend(change); blend && !blend->leaveAtOnce) {
                // No new presses on a screen on its way out; it stays in view through the delay.
                SetBlocksRaycasts(false);
                // What it says as it fades is what it said when it was left.
                HoldTexts(true);
                if (blend->delay > 0)
                    StartTransition(
                        DoDelayedAction(blend->delay, [this, d = blend->duration] { FadeOut(d); }),
                        Heading::Out);
                else
                    FadeOut(blend->duration);
                return;
            }
        }
        if (Transitioning(Heading::Out)) return;
        StopTransition();
        DeactivateImmediate();
    }

    // What a screen starts with when it is put on an object in the editor: the object's own
    // canvas group, added when it has none. Screens add their default activeState.
    virtual void ApplyEditorDefaults() {
        engine::CanvasGroup* group = this->template GetComponent<engine::CanvasGroup>();
        canvasGroup = group ? group : &this->gameObject().template AddComponent<engine::CanvasGroup>();
    }

    // Stretches a layout rectangle over the whole of its parent.
    static void Initialize(engine::RectTransform& rect) {
        engine::Transform& transform = rect.transform();
        transform.SetLocalPosition({0, 0, 0});
        transform.SetLocalRotation(engine::kIdentity);
        transform.SetLocalScale({1, 1, 1});
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.anchoredPosition = {0, 0};
        rect.sizeDelta = {0, 0};
        rect.pivot = {0.5f, 0.5f};
    }

    // Waits `delay` seconds of game time, then runs `action` once.
    engine::Routine DoDelayedAction(float delay, std::function<void()> action) {
        co_await engine::WaitSeconds(delay);
        if (action) action();
    }

    // Moves the canvas group's alpha from `from` to `to` over `duration` seconds of game time.
    // A duration of 0 or less lands on `to` (and runs onComplete) in the first step.
    engine::Routine Fade(float from, float to, float duration, std::function<void()> onComplete) {
        duration = MotionSettings::FadeSeconds(duration);  // short with less motion
        for (float t = 0; t < duration; t += engine::Time::deltaTime()) {
            SetAlpha(engine::Lerp(from, to, t / duration));
            co_await engine::NextFrame();
        }
        SetAlpha(to);
        if (onComplete) onComplete();
    }

protected:
    // Where a transition leaves the screen: shown or hidden by a fade, or shown later by a
    // routine of the screen's own that then decides how.
    enum class Heading { In, Out, Later };

    // The screen's one transition under way (a fade, or a delayed show), replacing the previous.
    void StartTransition(engine::Routine routine, Heading heading) {
        StopTransition();
        heading_ = heading;
        transition_ = this->StartRoutine(std::move(routine));
    }
    void StopTransition() { this->StopRoutine(transition_); }
    bool Transitioning(Heading heading) const { return transition_.IsRunning() && heading_ == heading; }

    void OnCreate() override {
        const engine::SceneObject& self = this->gameObject();
        if (!self.children().empty()) contents = self.children().front().get();
        if (!contents)
            engine::Log::Error(
                self.Path() + ": " + T::TypeName + " needs a child object holding its contents", this);
        if (!canvasGroup) engine::Log::Error(self.Path() + ": " + T::TypeName + " has no canvasGroup", this);
        subscription_.AddAfterInitialization(*this,
                                             [this](GameStateChange change) { OnGameStateChanged(change); });
    }

private:
    void FadeIn(float duration) {
        SetContentsActive(true);
        SetBlocksRaycasts(true);
        // The fade's first step, taken right here, puts alpha at 0.
        StartTransition(Fade(0, 1, duration, nullptr), Heading::In);
    }
    void FadeOut(float duration) {
        StartTransition(Fade(1, 0, duration, [this] { SetContentsActive(false); }), Heading::Out);
    }

    void OnGameStateChanged(GameStateChange change) {
        if (Contains(activeState, change.to))
            Activate(change);
        else
            Deactivate(change);
    }

    void ActivateImmediate() {
        SetContentsActive(true);
        SetBlocksRaycasts(true);
        SetAlpha(1);
    }

    void DeactivateImmediate() {
        SetContentsActive(false);
        SetBlocksRaycasts(false);
        SetAlpha(0);
    }

    void HoldTexts(bool held) {
        if (!contents) return;
        texts_.clear();
        contents->GetComponentsInChildren(texts_, true);
        for (TextFromVariable* text : texts_) text->Hold(held);
    }
    void SetContentsActive(bool active) {
        if (contents) contents->SetActive(active);
    }
    void SetBlocksRaycasts(bool blocks) {
        if (canvasGroup) canvasGroup->blocksRaycasts = blocks;
    }
    void SetAlpha(float alpha) {
        if (canvasGroup) canvasGroup->alpha = alpha;
    }

    GameStateSubscription subscription_;
    engine::RoutineHandle transition_;
    Heading heading_ = Heading::In;
    std::vector<TextFromVariable*> texts_;
};

#pragma once
// SecondChance: a level lost on its shot limit can be played on. The fail screen offers
// `extraShots` more shots for `price` coins, once per attempt (a retry or the next level is a new
// attempt); with too few coins the offer is refused in words and nothing is spent.
#include <memory>
#include <string>

#include "foundation/shared_variables.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class Level;
class ShotLimit;

class SecondChance : public engine::Component {
public:
    static constexpr const char* TypeName = "SecondChance";
    engine::Ref<ShotLimit> shotLimit;  // the scene's, found on creation when not set
    std::shared_ptr<IntVariable> coinsTotal;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;      // "+3 shots"
    engine::Ref<engine::Text> priceText;  // "30 coins"
    // Says why the offer was refused; shown for `refusalSeconds`.
    engine::Ref<engine::Text> refusal;
    int price = 30;
    int extraShots = 3;
    float refusalSeconds = 2.5f;

    void Describe(engine::Fields& f) override;

    bool usedThisAttempt() const { return used_; }
    // What a press does: true when the shots were bought.
    bool Buy();

protected:
    void OnCreate() override;
    // The fail screen shows: the offer stands unless this attempt has had it.
    void OnEnable() override;

private:
    void OnClicked() { Buy(); }
    void OnLevelLoaded(Level*) { used_ = false; }
    engine::Routine HideRefusalLater();

    bool used_ = false;
};

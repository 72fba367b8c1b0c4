#pragma once
// NoMoneyTextToggler: shows a "no money" text while the amount is used up (0 or below) and hides
// it otherwise; it acts only when the amount changes, so a text switched by something else is
// left alone in between.
#include <memory>

#include "foundation/shared_variables.h"
#include "platform/component.h"
#include "platform/ref.h"

class NoMoneyTextToggler : public engine::Component {
public:
    static constexpr const char* TypeName = "NoMoneyTextToggler";
    std::shared_ptr<IntVariable> currentAmount;
    engine::Ref<engine::SceneObject> noMoneyTextWrapper;
    int lastAmount = 0;

    void Describe(engine::Fields& f) override;

protected:
    void LateUpdate() override;
};

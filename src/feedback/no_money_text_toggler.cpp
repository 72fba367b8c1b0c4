/*
 * Checks the amount once per frame in LateUpdate, so several changes within one frame lead to a
 * single switch for the final value.
 */
#include "feedback/no_money_text_toggler.h"

#include "platform/fields.h"
#include "platform/scene_object.h"

void NoMoneyTextToggler::Describe(engine::Fields& f) {
    f("currentAmount", currentAmount)("noMoneyTextWrapper", noMoneyTextWrapper);
}

void NoMoneyTextToggler::LateUpdate() {
    if (!currentAmount) return;
    const int amount = currentAmount->Value();
    if (amount != lastAmount && noMoneyTextWrapper) noMoneyTextWrapper->SetActive(amount <= 0);
    lastAmount = amount;
}

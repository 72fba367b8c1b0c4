/*
 * Shows a running merge count that restarts with each newly allowed player ball. A merge hides the
 * display, cancels the fade under way, advances the count and starts a new FadeOut, so quick
 * merges show only the latest step. Next shares Advance but leaves the display up.
 */
#include "feedback/combo_text.h"

#include <fmt/format.h>

#include "board/spawner.h"
#include "platform/time.h"

void ComboText::Describe(engine::Fields& f) {
    f("toggleTarget", toggleTarget)("textmesh", textmesh)("canvasGroup", canvasGroup);
    f("fontIncrementMultiplier", fontIncrementMultiplier)("comeInDelay", comeInDelay);
    f("fadeDelay", fadeDelay)("fadeDuration", fadeDuration)("comboCount", comboCount);
    f("initialFontSize", initialFontSize);
}

void ComboText::OnCreate() {
    ReinitializedOnLevelLoad::OnCreate();
    if (toggleTarget) toggleTarget->SetActive(false);
    comboCount = 0;
    // Taken before any merge enlarges the text; later sizes build on this value, not on the
    // current one.
    if (textmesh) initialFontSize = textmesh->fontSize;
    Subscribe<&ComboText::OnPlayerSpawnAllowed>(Spawner::PlayerSpawnAllowedEvent);
    Subscribe<&ComboText::OnMerge>(Spawner::MergeEvent);
}

void ComboText::Initialize() {
    comboCount = 0;
    if (textmesh) textmesh->fontSize = initialFontSize;
}

void ComboText::Advance() {
    ++comboCount;
    // The first merge after a shot is the second ball joined: x2!
    if (textmesh) {
        textmesh->text = fmt::format("x{0}!", comboCount + 1);
        // At 12 per merge, the third merge reads "x4!" and is 36 above the initial size.
        textmesh->fontSize = initialFontSize + fontIncrementMultiplier * static_cast<float>(comboCount);
    }
}

void ComboText::OnMerge() {
    if (toggleTarget) toggleTarget->SetActive(false);
    // An older fade left running would keep lowering the alpha of the new display.
    StopAllRoutines();
    Advance();
    StartRoutine(FadeOut());
}

void ComboText::Next() {
    if (toggleTarget) toggleTarget->SetActive(false);
    StopAllRoutines();
    Advance();
    if (toggleTarget) toggleTarget->SetActive(true);
    if (canvasGroup) canvasGroup->alpha = 1;
}

engine::Routine ComboText::FadeOut() {
    co_await engine::WaitSeconds(comeInDelay);
    if (toggleTarget) toggleTarget->SetActive(true);
    if (canvasGroup) canvasGroup->alpha = 1;
    co_await engine::WaitSeconds(fadeDelay);
    // A fadeDuration of 0 skips the loop, and the alpha drops straight to 0.
    for (float t = 0; t < fadeDuration; t += engine::Time::deltaTime()) {
        if (canvasGroup) canvasGroup->alpha = 1 - t / fadeDuration;
        co_await engine::NextFrame();
    }
    if (canvasGroup) canvasGroup->alpha = 0;
}

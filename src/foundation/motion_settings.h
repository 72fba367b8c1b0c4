#pragma once
// MotionSettings: whether the player asked for less motion. With it the camera stays on its framed
// pose instead of turning to the winning ball, the big celebration bursts stay off, and the screens'
// fades are short; every state still shows the same things.
//
// The choice is kept in the preference store under "ReducedMotionKey". Until the player has chosen,
// the system's preference holds, where the platform tells it (a desktop has no reliable one: off).
class MotionSettings {
public:
    // Reduced motion: the stored choice, else the system's preference.
    static bool Reduced();
    // The player's choice, stored.
    static void SetReduced(bool reduced);
    // What the platform reports of the system's preference, before the scene loads.
    static void SetSystemPreference(bool reduced) { systemPrefersReduced_ = reduced; }

    // How long a fade authored at `seconds` lasts now.
    static float FadeSeconds(float seconds) { return Reduced() ? seconds * kReducedFadeShare : seconds; }

    static constexpr float kReducedFadeShare = 0.25f;

private:
    static inline bool systemPrefersReduced_ = false;
};

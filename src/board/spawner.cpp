// The board manager as a component: its authored fields, the level load that drives it, and
// the one question the rest of the game asks of it.
#include "board/spawner.h"

#include "foundation/level_loaded_event.h"

void Spawner::Describe(engine::Fields& f) {
    f("ballTemplate", ballTemplate, engine::kRequired);
    // A ball that the shot cannot hit, or no ball at all, builds a board nobody can play.
    if (f.mode() == engine::Fields::Mode::Load && ballTemplate) {
        const Ball* ball = ballTemplate->prototype().GetComponent<Ball>();
        if (!ball || !ball->collider)
            f.Fail("the ball template " + ballTemplate->path() +
                   " needs a Ball with its collider on its root");
    }
    f("parameters", parameters, engine::kRequired);
    f("verticalShiftCurve", verticalShiftCurve)("verticalShiftDuration", verticalShiftDuration);
    f("squashDuration", squashDuration);
    f("horizontalMergeDuration", horizontalMergeDuration)("horizontalMergeCurve", horizontalMergeCurve);
    f("targetValue", targetValue)("targetReachedParticles", targetReachedParticles);
}

void Spawner::OnCreate() {
    Subscribe<&Spawner::OnLevelLoaded>(LevelLoadEvents::LevelLoadedEvent, LevelLoadOrder::Board);
}

void Spawner::OnLevelLoaded(Level* loaded) {
    if (!loaded) return;
    // Merges may still be playing on the previous board (they go on after the target was
    // reached, and the player may move on at once). Its balls die with the previous level, so
    // its routines stop here and the new board starts with nothing running.
    StopAllRoutines();
    verticalRunning = horizontalRunning = fallingRunning = false;

    targetReached = false;
    level = loaded;
    spawnInfo = loaded->info;
    if (targetValue) targetValue->SetValue(IndexToValue.at(static_cast<std::size_t>(spawnInfo.target)));
    Spawn();
}

bool Spawner::IsSettled() const {
    return !verticalRunning && !horizontalRunning && !fallingRunning;
}

void Spawner::AllowPlayerSpawn() {
    PlayerSpawnAllowedEvent.Raise();
}

/*
 * Logs the player's arrival, then raises a static event, so listeners need no reference to a
 * particular finish object.
 */
#include "flow/finish.h"

#include "platform/log.h"

void Finish::OnCollisionWithPlayer() {
    engine::Log::Info("<color=green>Player reached finish</color>");
    PlayerReachedFinishEvent.Raise();
}

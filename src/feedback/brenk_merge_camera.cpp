#include "feedback/brenk_merge_camera.h"

#include "board/spawner.h"

void BrenkMergeCamera::OnCreate() {
    // The subscription outlives the deactivation below: it is what switches the object on.
    Subscribe<&BrenkMergeCamera::OnMerge>(Spawner::MergeEvent);
    gameObject().SetActive(false);
}

void BrenkMergeCamera::OnMerge() {
    gameObject().SetActive(true);
}

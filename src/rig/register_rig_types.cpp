/*
 * Fills the given registry with the sensor, trigger, ragdoll, IK and helper types, pairing each
 * class with a fixed string name. Data types go in through RegisterAsset and types attached to
 * scene objects through RegisterComponent.
 */
#include "rig/register_rig_types.h"

#include "rig/auto_activate_in_awake.h"
#include "rig/follow.h"
#include "rig/fps_counter.h"
#include "rig/hidden_activator.h"
#include "rig/ik_manager.h"
#include "rig/ik_pose.h"
#include "rig/ik_pose_manager.h"
#include "rig/ragdoll_manager.h"
#include "rig/screen_space_mouse_move.h"
#include "rig/sensor.h"
#include "rig/sensor_parameters.h"
#include "rig/trigger.h"

void RegisterRigTypes(engine::TypeRegistry& registry) {
    // Nothing ties the string to the class at compile time: renaming a class leaves its registered
    // name as it was until the string is edited too.
    registry.RegisterAsset<SensorParameters>("SensorParameters");
    registry.RegisterAsset<ScriptableSensor>("ScriptableSensor");
    registry.RegisterComponent<Trigger>("Trigger");
    registry.RegisterComponent<HiddenActivator>("HiddenActivator");
    registry.RegisterComponent<ScreenSpaceMouseMove>("ScreenSpaceMouseMove");
    registry.RegisterComponent<AutoActivateInAwake>("AutoActivateInAwake");
    registry.RegisterComponent<Follow>("Follow");
    registry.RegisterComponent<FpsCounter>("FpsCounter");
    registry.RegisterComponent<RagdollManager>("RagdollManager");
    registry.RegisterComponent<IKManager>("IKManager");
    registry.RegisterComponent<IKPoseManager>("IKPoseManager");
    registry.RegisterAsset<IKPose>("IKPose");
    registry.RegisterAsset<IKPoseSequence>("IKPoseSequence");
}

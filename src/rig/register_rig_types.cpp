/*
 * Enters the rig and scene tools' types into the registry handed in by the caller, one call per
 * concrete type. A plain type such as AdvancedSensor, which is a member of SensorZoneLog, has no
 * entry of its own.
 */
#include "rig/register_rig_types.h"

#include "rig/auto_activate_in_awake.h"
#include "rig/follow.h"
#include "rig/fps_counter.h"
#include "rig/hidden_activator.h"
#include "rig/ik_manager.h"
#include "rig/ik_pose.h"
#include "rig/ik_pose_cycler.h"
#include "rig/ik_pose_manager.h"
#include "rig/ragdoll_manager.h"
#include "rig/screen_space_mouse_move.h"
#include "rig/sensor.h"
#include "rig/sensor_parameters.h"
#include "rig/sensor_zone_log.h"
#include "rig/tap_to_ragdoll.h"
#include "rig/trigger.h"

void RegisterRigTypes(engine::TypeRegistry& registry) {
    registry.Register<SensorParameters>();
    registry.Register<ScriptableSensor>();
    registry.Register<Trigger>();
    registry.Register<HiddenActivator>();
    registry.Register<ScreenSpaceMouseMove>();
    registry.Register<AutoActivateInAwake>();
    registry.Register<Follow>();
    registry.Register<FpsCounter>();
    registry.Register<RagdollManager>();
    registry.Register<IKManager>();
    registry.Register<IKPoseManager>();
    registry.Register<IKPoseCycler>();
    registry.Register<TapToRagdoll>();
    registry.Register<SensorZoneLog>();
    // Poses and their sequences are data assets rather than components; IKPoseManager holds them
    // by shared pointer.
    registry.Register<IKPose>();
    registry.Register<IKPoseSequence>();
}

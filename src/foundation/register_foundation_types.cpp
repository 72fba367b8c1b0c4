/*
 * Hands the registry the foundation's concrete variable, list, event, listener and pool manager
 * types, one call per type, and keeps no state of its own.
 */
#include "foundation/register_foundation_types.h"

#include "foundation/animation_curve_variable.h"
#include "foundation/game_events.h"
#include "foundation/scene_object_pools_manager.h"
#include "foundation/scriptable_list.h"
#include "foundation/shared_variables.h"
#include "foundation/variables_holder.h"

void RegisterFoundationTypes(engine::TypeRegistry& registry) {
    // The VariableBase and ScriptableList templates carry no TypeName, so only kinds derived from
    // them are listed; a new kind needs its own registration before files can name it.
    registry.Register<BoolVariable>();
    registry.Register<IntVariable>();
    registry.Register<FloatVariable>();
    registry.Register<StringVariable>();
    registry.Register<VectorVariable>();
    registry.Register<AnimationCurveVariable>();
    registry.Register<ListOfInt>();
    registry.Register<ListOfString>();
    registry.Register<ListOfVector3>();
    registry.Register<ListIfListsOfInt>();
    registry.Register<VariablesHolder>();

    registry.Register<ParameterlessGameEvent>();
    registry.Register<GameEvent_Vector3>();
    registry.Register<GameEvent_Vector3Array>();
    registry.Register<ParameterlessGameEventListener>();
    registry.Register<GameEvent_Vector3_Listener>();
    registry.Register<GameEvent_Vector3Array_Listener>();

    registry.Register<SceneObjectPoolsManager>();
}

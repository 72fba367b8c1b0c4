/*
 * Fills the caller's type registry with the foundation's classes, pairing each with the name that
 * authored files use for it. Data assets and scene components go through separate registry calls,
 * so a new class has to be added with the call that fits its base.
 */
#include "foundation/register_foundation_types.h"

#include "foundation/animation_curve_variable.h"
#include "foundation/game_events.h"
#include "foundation/scene_object_pools_manager.h"
#include "foundation/scriptable_list.h"
#include "foundation/shared_variables.h"
#include "foundation/variables_holder.h"

void RegisterFoundationTypes(engine::TypeRegistry& registry) {
    // The string is written out by hand beside the template argument and nothing here checks that
    // the two agree.
    registry.RegisterAsset<BoolVariable>("BoolVariable");
    registry.RegisterAsset<IntVariable>("IntVariable");
    registry.RegisterAsset<FloatVariable>("FloatVariable");
    registry.RegisterAsset<StringVariable>("StringVariable");
    registry.RegisterAsset<VectorVariable>("VectorVariable");
    registry.RegisterAsset<AnimationCurveVariable>("AnimationCurveVariable");
    registry.RegisterAsset<ListOfInt>("ListOfInt");
    registry.RegisterAsset<ListOfString>("ListOfString");
    registry.RegisterAsset<ListOfVector3>("ListOfVector3");
    // Its elements are themselves ListOfInt assets, a kind registered above. The odd spelling is
    // part of the name that files must use.
    registry.RegisterAsset<ListIfListsOfInt>("ListIfListsOfInt");
    registry.RegisterAsset<VariablesHolder>("VariablesHolder");

    registry.RegisterAsset<ParameterlessGameEvent>("ParameterlessGameEvent");
    registry.RegisterAsset<GameEvent_Vector3>("GameEvent_Vector3");
    registry.RegisterAsset<GameEvent_Vector3Array>("GameEvent_Vector3Array");
    // An event is a data asset while its listener is a component, so the two halves of a pair are
    // registered differently.
    registry.RegisterComponent<ParameterlessGameEventListener>("ParameterlessGameEventListener");
    registry.RegisterComponent<GameEvent_Vector3_Listener>("GameEvent_Vector3_Listener");
    registry.RegisterComponent<GameEvent_Vector3Array_Listener>("GameEvent_Vector3Array_Listener");

    registry.RegisterComponent<SceneObjectPoolsManager>("SceneObjectPoolsManager");
}

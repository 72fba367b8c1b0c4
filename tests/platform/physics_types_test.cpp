/*
 * Loads a small ragdoll from JSON, makes an instance of it and checks that both trees carry the
 * authored component fields. Types are registered first, then the template tree is built, and only
 * the instance is placed in a scene. The same checks run over both trees, so a field lost in
 * loading and one lost in copying fail under different trace labels. A final query shows that the
 * instance, and not the template, takes part in physics.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"

using namespace engine;

namespace {

// In this tree "." as a connectedBody names the root, so both joints on the head link to the
// Rigidbody of the hips and not to the head's own.
const char* const kRagdoll = R"({
  "name": "Hips", "layer": 4,
  "components": [
    {"type": "Rigidbody", "mass": 3, "isKinematic": true, "useGravity": false},
    {"type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": "Z", "center": [0, 0, 0.3]},
    {"type": "BoxCollider", "size": [1, 2, 3], "isTrigger": true}
  ],
  "children": [
    {"name": "Head", "position": [0, 1, 0], "components": [
      {"type": "SphereCollider", "radius": 0.25},
      {"type": "Rigidbody"},
      {"type": "CharacterJoint", "connectedBody": ".", "anchor": [0, -0.5, 0], "axis": [0, 1, 0],
       "swingAxis": [1, 0, 0], "useLimits": false, "swing1Limit": 10, "swing2Limit": 20, "twistLimit": 30},
      {"type": "HingeJoint", "connectedBody": ".", "axis": [0, 0, 1], "useLimits": true,
       "minAngle": -15, "maxAngle": 25},
      {"type": "FixedJoint", "enabled": false}
    ]}
  ]
})";

TEST(PhysicsTypes, AuthoredFieldsLoadByNameAndReferencesStayInTheirTree) {
    // Must come before BuildTree, which meets these components only by their type names in the
    // JSON.
    RegisterPhysicsTypes(TypeRegistry::Instance());
    // The test owns the template, and it is built before any scene exists.
    const std::unique_ptr<SceneObject> built = BuildTree(nlohmann::json::parse(kRagdoll), "ragdoll.json");
    Scene scene;
    SceneObject* placed = Instantiate(*built);
    ASSERT_NE(placed, nullptr);

    const SceneObject* trees[] = {built.get(), placed};
    for (const SceneObject* hips : trees) {
        SCOPED_TRACE(hips == built.get() ? "built" : "instantiated");
        const auto* body = hips->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->mass, 3);
        EXPECT_TRUE(body->isKinematic);
        EXPECT_FALSE(body->useGravity);
        const auto* capsule = hips->GetComponent<CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        EXPECT_EQ(capsule->direction, Axis::Z);
        // An exact comparison works because 0.2 read as a double and narrowed to float is the same
        // value as 0.2f.
        EXPECT_EQ(capsule->radius, 0.2f);
        EXPECT_EQ(capsule->height, 1);
        EXPECT_EQ(capsule->center, Vec3(0, 0, 0.3f));
        const auto* box = hips->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->size, Vec3(1, 2, 3));
        EXPECT_TRUE(box->isTrigger);

        const SceneObject& head = *hips->children().at(0);
        EXPECT_EQ(head.GetComponent<SphereCollider>()->radius, 0.25f);
        const auto* character = head.GetComponent<CharacterJoint>();
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->connectedBody.get(), body);  // the instance's own hips, not the template's
        EXPECT_EQ(character->anchor, Vec3(0, -0.5f, 0));
        EXPECT_EQ(character->axis, Vec3(0, 1, 0));
        EXPECT_EQ(character->swingAxis, Vec3(1, 0, 0));
        EXPECT_FALSE(character->useLimits);
        // The limits are loaded even though useLimits is false.
        EXPECT_EQ(character->swing1Limit, 10);
        EXPECT_EQ(character->swing2Limit, 20);
        EXPECT_EQ(character->twistLimit, 30);
        const auto* hinge = head.GetComponent<HingeJoint>();
        ASSERT_NE(hinge, nullptr);
        EXPECT_EQ(hinge->connectedBody.get(), body);
        EXPECT_TRUE(hinge->useLimits);
        EXPECT_EQ(hinge->minAngle, -15);
        EXPECT_EQ(hinge->maxAngle, 25);
        EXPECT_FALSE(head.GetComponent<FixedJoint>()->enabled());
    }

    // The instance takes part in the scene's physics at once.
    Collider* found[4];
    // The capsule lies along Z with its centre at 0.3 and height 1, so it spans -0.2 to 0.8 and
    // holds this point. Along Y it would reach only to z = 0.5. The box also covers the point, but
    // it is a trigger and is ignored.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0.75f}, 0.01f, found, 4, 1u << 4, QueryTriggers::Ignore),
              1);
    EXPECT_EQ(found[0], placed->GetComponent<CapsuleCollider>());
}

}  // namespace

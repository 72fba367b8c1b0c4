/*
 * Builds a live UI scene in code, so that a test can raise a game event and look at the bubbles
 * that appear. The scene and its objects are created by the member initialisers; the constructor
 * body then wires the managers to the container and steps one frame to start them. The template
 * builders supply bubbles and coins for a derived fixture to assign. The type registry is filled
 * before anything else, once per process.
 */
#pragma once
// A screen-overlay canvas with a full-screen container, the pools, the bubble manager and a
// camera, built in code: the shape the main scene gives bubbles and coins.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "feedback/text_bubble.h"
#include "feedback/text_bubbles_manager.h"
#include "feedback/text_bubbles_pool_manager.h"
#include "foundation/scene_object_pools_manager.h"
#include "game_types.h"
#include "platform/input.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace feedback_test {

// A power of two, so that game times add up exactly.
constexpr float kFrame = 0.125f;

// Anchors at the parent's corners with a zero sizeDelta make the element exactly as large as its
// parent. It adds the RectTransform itself, so call it on an object that has none yet.
inline engine::RectTransform& Stretched(engine::SceneObject& o) {
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    return rect;
}

// A bubble: a TextBubble on a small element, its label on a child.
inline std::shared_ptr<engine::Template> BubbleTemplate(float duration, bool withLabelChild = true) {
    auto root = engine::SceneObject::Create("Bubble");
    auto& rect = root->AddComponent<engine::RectTransform>();
    rect.sizeDelta = {300, 120};
    TextBubble& bubble = root->AddComponent<TextBubble>();
    bubble.duration = duration;
    // Without the label child the bubble has no Text anywhere below it.
    if (withLabelChild) {
        auto label = engine::SceneObject::Create("Label");
        Stretched(*label);
        label->AddComponent<engine::Text>().color = {1, 0.8f, 0.2f, 1};
        root->AddChild(std::move(label));
    }
    return std::make_shared<engine::Template>(std::move(root), "templates/bubble.json");
}

inline std::shared_ptr<engine::Template> CoinTemplate() {
    auto root = engine::SceneObject::Create("Coin");
    root->AddComponent<engine::RectTransform>().sizeDelta = {80, 80};
    return std::make_shared<engine::Template>(std::move(root), "templates/coin.json");
}

// Templates clone through the type registry.
inline bool RegisterOnce() {
    // A function-local static runs its initialiser on the first call only, so later fixtures in
    // the same process don't register the types again.
    static const bool registered = [] {
        RegisterGameTypes(engine::TypeRegistry::Instance());
        return true;
    }();
    return registered;
}

class FeedbackFixture : public ::testing::Test {
protected:
    // Declared first so that the registry is filled before the members below add components.
    bool registered_ = RegisterOnce();
    FeedbackFixture() {
        canvasObject.AddComponent<engine::Canvas>();
        // Has to come before the GetComponent below, which hands this RectTransform to the manager
        // as its container.
        Stretched(containerObject);
        bubbles.poolManager = &poolManager;
        bubbles.container = containerObject.GetComponent<engine::RectTransform>();
        cameraObject.transform().SetPosition({0, 0, -10});
        camera.isMain = true;
        scene.Step(kFrame);  // the managers start
    }
    // The screen size is static and outlives the fixture, so a test that changes it would
    // otherwise affect the next one.
    ~FeedbackFixture() override { engine::Input::SetScreenSize({1080, 1920}); }

    // The references below point into this scene, and each initialiser uses members above it: the
    // container needs the canvas, the managers their shared object. Keep the declaration order.
    engine::Scene scene;
    engine::SceneObject& canvasObject = scene.CreateObject("UI");
    engine::SceneObject& containerObject = scene.CreateObject("Bubbles", &canvasObject.transform());
    engine::SceneObject& managers = scene.CreateObject("Managers");
    SceneObjectPoolsManager& pools = managers.AddComponent<SceneObjectPoolsManager>();
    TextBubblesPoolManager& poolManager = managers.AddComponent<TextBubblesPoolManager>();
    TextBubblesManager& bubbles = managers.AddComponent<TextBubblesManager>();
    engine::SceneObject& cameraObject = scene.CreateObject("Camera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
};

}  // namespace feedback_test

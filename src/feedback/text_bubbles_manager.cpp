/*
 * Brings every form of request down to a screen point and an optional text, which SpawnBubble
 * turns into a bubble: it takes one from the pool manager, parents it, places it, fills it and
 * starts it if it is reused. Placing has to come before starting, because the bubble floats from
 * where it stands. The result is null when the template, the pool manager or the bubble is
 * missing.
 */
#include "feedback/text_bubbles_manager.h"

#include "platform/input.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_coordinates.h"

void TextBubblesManager::Describe(engine::Fields& f) {
    f("camera", camera)("poolManager", poolManager)("container", container);
}

// Without a container this is the middle of the screen, (540, 960) on a screen of 1080 by 1920.
engine::Vec2 TextBubblesManager::ContainerScreenPoint() const {
    return container ? engine::PivotScreenPoint(container->gameObject()) : engine::Input::screenSize() * 0.5f;
}

engine::Vec2 TextBubblesManager::WorldToScreen(engine::Vec3 worldPosition) {
    if (!camera) camera = engine::Camera::main();
    // With no camera at all, the bubble still appears, at the screen centre. Otherwise only x and
    // y of the projected point are used.
    if (!camera) return engine::Input::screenSize() * 0.5f;
    const engine::Vec3 screen = camera->WorldToScreenPoint(worldPosition);
    return {screen.x, screen.y};
}

TextBubble* TextBubblesManager::RequestBubble_UI(const TemplateRef& original) {
    return SpawnBubble(ContainerScreenPoint(), original, nullptr);
}
TextBubble* TextBubblesManager::RequestBubble_UI(const TemplateRef& original, const std::string& text) {
    return SpawnBubble(ContainerScreenPoint(), original, &text);
}
TextBubble* TextBubblesManager::RequestBubble_UI(const TemplateRef& original, engine::Vec2 screenPosition) {
    return SpawnBubble(screenPosition, original, nullptr);
}
TextBubble* TextBubblesManager::RequestBubble_UI(const TemplateRef& original, engine::Vec2 screenPosition,
                                                 const std::string& text) {
    return SpawnBubble(screenPosition, original, &text);
}
TextBubble* TextBubblesManager::RequestBubble_UI(const TemplateRef& original, engine::Vec3 worldPosition) {
    return SpawnBubble(WorldToScreen(worldPosition), original, nullptr);
}
TextBubble* TextBubblesManager::RequestBubble_UI(const TemplateRef& original, engine::Vec3 worldPosition,
                                                 const std::string& text) {
    return SpawnBubble(WorldToScreen(worldPosition), original, &text);
}

TextBubble* TextBubblesManager::SpawnBubble(engine::Vec2 screenPosition, const TemplateRef& original,
                                            const std::string* text) {
    if (!original || !poolManager) return nullptr;
    auto [bubble, created] = poolManager->DoBubble(original);
    if (!bubble) return nullptr;
    engine::Transform& t = bubble->transform();
    // Parented before it is placed, so that the screen point is applied within the final
    // container.
    if (container) {
        t.SetParent(&container->transform(), false);
        t.SetAsLastSibling();  // drawn over the bubbles before it
    }
    if (auto* rect = bubble->GetComponent<engine::RectTransform>())
        engine::PlaceAtScreenPoint(*rect, screenPosition);
    else
        t.SetPosition({screenPosition.x, screenPosition.y, 0});
    // A null pointer means the caller gave no text, and the bubble keeps the one it has.
    if (text) bubble->SetText(*text);
    // A new bubble calls Init from its own Start, once its colour and scale are captured; a reused
    // one needs the call here.
    if (!created) bubble->Init();
    return bubble;
}

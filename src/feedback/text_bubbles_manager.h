#pragma once
// TextBubblesManager: shows text bubbles over the game. A request names the bubble's template and
// where it appears: the container's own place, a screen pixel, or a point of the world seen
// through the camera. The bubble comes from the pool manager, goes last (on top) into the
// container and floats from there.
#include <memory>
#include <string>

#include "feedback/text_bubbles_pool_manager.h"
#include "foundation/manager.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/template.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class TextBubblesManager : public Pavoran::Manager::Manager<TextBubblesManager> {
public:
    static constexpr const char* TypeName = "TextBubblesManager";

    engine::Ref<engine::Camera> camera;  // the main camera when unset, or when the one set is gone
    engine::Ref<TextBubblesPoolManager> poolManager;
    engine::Ref<engine::RectTransform> container;

    void Describe(engine::Fields& f) override;

    using TemplateRef = std::shared_ptr<const engine::Template>;
    TextBubble* RequestBubble_UI(const TemplateRef& original);
    TextBubble* RequestBubble_UI(const TemplateRef& original, const std::string& text);
    TextBubble* RequestBubble_UI(const TemplateRef& original, engine::Vec2 screenPosition);
    TextBubble* RequestBubble_UI(const TemplateRef& original, engine::Vec2 screenPosition,
                                 const std::string& text);
    TextBubble* RequestBubble_UI(const TemplateRef& original, engine::Vec3 worldPosition);
    TextBubble* RequestBubble_UI(const TemplateRef& original, engine::Vec3 worldPosition,
                                 const std::string& text);

    // Where a world point appears on the screen through the bubbles' camera.
    engine::Vec2 WorldToScreen(engine::Vec3 worldPosition);

private:
    engine::Vec2 ContainerScreenPoint() const;
    TextBubble* SpawnBubble(engine::Vec2 screenPosition, const TemplateRef& original,
                            const std::string* text);
};

/*
 * Registers the UI component classes with the given registry, each under a string equal to its
 * class name. The string is written apart from the template argument, so renaming a class in C++
 * does not by itself change the registered name.
 */
#include "platform/ui/ui_types.h"

#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.RegisterComponent<RectTransform>("RectTransform");
    registry.RegisterComponent<Canvas>("Canvas");
    registry.RegisterComponent<CanvasGroup>("CanvasGroup");
    registry.RegisterComponent<Image>("Image");
    registry.RegisterComponent<Text>("Text");
    registry.RegisterComponent<Button>("Button");
    registry.RegisterComponent<Toggle>("Toggle");
    registry.RegisterComponent<Slider>("Slider");
}

}  // namespace engine

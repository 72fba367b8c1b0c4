/*
 * Loads a UI tree from JSON, clones it, and checks that authored fields arrive in both copies and
 * that references inside a copy point into that same copy. Component types are registered first,
 * then BuildTree turns the parsed JSON into objects and CloneTree duplicates them. A last test
 * checks that an unknown enum name is reported as an error.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/fields.h"
#include "platform/template.h"
#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_types.h"

using namespace engine;

namespace {

// Two values are out of bounds on purpose: fillAmount 1.5 and a slider value of 3.4 with whole
// numbers on. References are paths from the root of the tree, and the slider names Bar/Fill before
// that child appears in the text, so they can be resolved only once the objects exist.
const char* const kScreen = R"({
  "name": "Screen",
  "components": [
    {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 1, "sortingOrder": 3},
    {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false, "ignoreParentGroups": true}
  ],
  "children": [
    {"name": "Bar", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
       "anchoredPosition": [0, 20], "sizeDelta": [-40, 60]},
      {"type": "Image", "sprite": "bar", "color": "#ff000080", "raycastTarget": false, "imageType": "Filled",
       "fillMethod": "Radial360", "fillAmount": 1.5, "preserveAspect": true},
      {"type": "Slider", "minValue": 1, "maxValue": 5, "wholeNumbers": true, "value": 3.4, "fillRect": "Bar/Fill"}
    ], "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]},
    {"name": "Label", "components": [
      {"type": "Text", "text": "<b>Level</b> 3", "fontSize": 48, "alignment": "UpperLeft", "bestFit": true},
      {"type": "Toggle", "isOn": false, "interactable": false},
      {"type": "Button", "onClick": [{"target": "Bar", "method": "SetActive", "argument": false}]}
    ]}
  ]
})";

TEST(UiTypes, AuthoredFieldsLoadByNameAndSurviveCloning) {
    // Repeated in each test, because tests can be run alone or in another order and BuildTree
    // needs the types registered.
    RegisterUiTypes(TypeRegistry::Instance());
    const std::unique_ptr<SceneObject> built = BuildTree(nlohmann::json::parse(kScreen), "screen.json");
    const std::unique_ptr<SceneObject> clone = CloneTree(*built);

    // The same checks run on both trees, so a field that loads but is not copied fails under the
    // cloned trace alone.
    for (const SceneObject* tree : {built.get(), clone.get()}) {
        SCOPED_TRACE(tree == built.get() ? "built" : "cloned");
        const auto* canvas = tree->GetComponent<Canvas>();
        // Stops the test here, since the lines below dereference the pointer.
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->referenceResolution, Vec2(720, 1280));
        EXPECT_EQ(canvas->matchWidthOrHeight, 1);
        EXPECT_EQ(canvas->sortingOrder, 3);
        const auto* group = tree->GetComponent<CanvasGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->alpha, 0.5f);
        EXPECT_FALSE(group->interactable);
        EXPECT_FALSE(group->blocksRaycasts);
        EXPECT_TRUE(group->ignoreParentGroups);

        // Children keep their authored order: Bar is first and Label second.
        const SceneObject& bar = *tree->children()[0];
        const auto* rect = bar.GetComponent<RectTransform>();
        EXPECT_EQ(rect->anchorMax, Vec2(1, 0));
        EXPECT_EQ(rect->pivot, Vec2(0.5f, 0));
        EXPECT_EQ(rect->anchoredPosition, Vec2(0, 20));
        EXPECT_EQ(rect->sizeDelta, Vec2(-40, 60));
        const auto* image = bar.GetComponent<Image>();
        EXPECT_EQ(image->sprite, "bar");
        EXPECT_EQ(image->color, (ColorRGBA{1, 0, 0, 128.0f / 255}));
        EXPECT_FALSE(image->raycastTarget);
        EXPECT_EQ(image->type, Image::Type::Filled);
        EXPECT_EQ(image->fillMethod, Image::FillMethod::Radial360);
        // Loading applies the same limits as setting from code: 1.5 is held to 1, and below, the
        // slider's 3.4 reads as 3.
        EXPECT_EQ(image->fillAmount(), 1);
        EXPECT_TRUE(image->preserveAspect);
        const auto* slider = bar.GetComponent<Slider>();
        EXPECT_EQ(slider->value(), 3);
        EXPECT_TRUE(slider->wholeNumbers);
        // The expected Fill is taken from the tree being checked, so a clone whose slider still
        // pointed at the original's Fill would fail.
        EXPECT_EQ(slider->fillRect.get(), bar.children()[0]->GetComponent<RectTransform>());

        const SceneObject& label = *tree->children()[1];
        const auto* text = label.GetComponent<Text>();
        EXPECT_EQ(text->text, "<b>Level</b> 3");
        EXPECT_EQ(text->fontSize, 48);
        EXPECT_EQ(text->alignment, TextAlignment::UpperLeft);
        EXPECT_TRUE(text->bestFit);
        EXPECT_FALSE(label.GetComponent<Toggle>()->isOn());
        EXPECT_FALSE(label.GetComponent<Toggle>()->interactable);
        EXPECT_NE(label.GetComponent<Button>(), nullptr);
    }
}

// The click is authored to call SetActive with false on Bar. Invoking it on the clone must hide
// the clone's Bar and leave the original's active; a target still tied to the original would break
// both expectations.
TEST(UiTypes, AButtonsAuthoredClickActsOnItsOwnCopyOfTheTree) {
    RegisterUiTypes(TypeRegistry::Instance());
    const std::unique_ptr<SceneObject> built = BuildTree(nlohmann::json::parse(kScreen), "screen.json");
    const std::unique_ptr<SceneObject> clone = CloneTree(*built);

    // Raises the event directly, so no pointer, canvas or running scene is needed.
    clone->transform().Find("Label")->gameObject().GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(clone->transform().Find("Bar")->gameObject().activeSelf());
    EXPECT_TRUE(built->transform().Find("Bar")->gameObject().activeSelf());
}

TEST(UiTypes, AnEnumNameThatDoesNotExistIsAnError) {
    RegisterUiTypes(TypeRegistry::Instance());
    // Parsed outside the try block: the JSON itself is well formed, and the error has to come from
    // building the tree.
    const auto node =
        nlohmann::json::parse(R"({"name": "X", "components": [{"type": "Image", "fillMethod": "Spiral"}]})");
    try {
        BuildTree(node, "bad.json");
        // Reached only when nothing was thrown.
        FAIL() << "loaded";
    } catch (const AssetError& e) {
        // The message has to name the offending field, so that whoever wrote the asset can find
        // it.
        EXPECT_NE(std::string(e.what()).find("fillMethod"), std::string::npos) << e.what();
    }
}

}  // namespace

#pragma once
// A scene of its own, a preference store of its own, and a helper that puts a component on a
// new object after its authored values are set (components read them on creation).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "support/temp_dir.h"

namespace effects_test {

constexpr float kFrame = 0.125f;  // a power of two, so that timings land exactly on frames

class EffectsFixture : public ::testing::Test {
protected:
    EffectsFixture() { engine::Prefs::Open(prefsDir.string()); }

    template <class T, class Setup>
    T& Add(const std::string& name, Setup setup) {
        std::unique_ptr<engine::SceneObject> object = engine::SceneObject::Create(name);
        T& component = object->AddComponent<T>();
        setup(component, *object);
        scene.Add(std::move(object));
        return component;
    }

    // A settings switch on a button of its own, its on and off visuals as children.
    template <class Switch>
    Switch& AddSwitch(const std::string& name) {
        return Add<Switch>(name, [](Switch& t, engine::SceneObject& o) {
            o.AddComponent<engine::Button>();
            t.enabledState = &o.AddChild(engine::SceneObject::Create("On"));
            t.disabledState = &o.AddChild(engine::SceneObject::Create("Off"));
        });
    }

    test_support::TempDir prefsDir{"feedback"};
    engine::Scene scene;
};

}  // namespace effects_test

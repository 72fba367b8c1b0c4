// The game loaded a step at a time, as a browser page loads it between its animation frames, is
// the game loaded whole: the same objects with the same fields once it is in, and the same play
// after that.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"

namespace {

using nlohmann::json;

// Every object of the scene as written out: its place, its flags and each component's fields,
// with references as paths from the scene's roots.
json Written(const engine::SceneObject& object, const engine::TreePaths& paths) {
    json node = {{"name", object.name()},
                 {"active", object.activeSelf()},
                 {"layer", object.layer()},
                 {"position",
                  {object.transform().localPosition().x, object.transform().localPosition().y,
                   object.transform().localPosition().z}}};
    for (const auto& component : object.components()) {
        json fields;
        engine::Fields writer = engine::Fields::Writer(fields, &paths);
        component->Describe(writer);
        node["components"].push_back({{"type", engine::TypeRegistry::Instance().NameOf(*component)},
                                      {"enabled", component->enabled()},
                                      {"fields", fields}});
    }
    for (const auto& child : object.children()) node["children"].push_back(Written(*child, paths));
    return node;
}

json Written(const engine::Scene& scene) {
    std::vector<engine::SceneObject*> roots;
    for (const auto& root : scene.roots()) roots.push_back(root.get());
    const engine::TreePaths paths(roots, false);
    json all = json::array();
    for (const engine::SceneObject* root : roots) all.push_back(Written(*root, paths));
    return all;
}

struct Outcome {
    json loaded;  // the scene once loaded
    json played;  // the state after the bot's play
};

// The bot playing the main scene for a while, from the same seed each time. The frame, the clock
// and the sounds' and pulses' counts are the process's: what is compared is what this play added.
Outcome Play(Game& game) {
    Outcome run{Written(game.scene()), {}};
    const json before = game.State();
    for (int frame = 0; frame < 1200; ++frame) game.Step();
    run.played = game.State();
    run.played.erase("frame");
    run.played.erase("time");
    for (const char* counts : {"sounds", "haptics"})
        for (auto& [name, count] : run.played[counts].items())
            count = count.get<long long>() - before[counts].value(name, 0LL);
    return run;
}

AppOptions Options() {
    AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.prefsInMemory = true;
    options.seed = 7;
    return options;
}

TEST(SlicedLoad, GivesTheSceneAndThePlayOfTheWholeLoad) {
    // A process's first game plays a little differently from every later one, whichever way it
    // loads: the two compared both come after it.
    {
        Game first(Options());
        Play(first);
    }
    Outcome whole;
    {
        Game game(Options());
        whole = Play(game);
    }
    ASSERT_GT(whole.loaded.size(), 3u) << "the main scene has roots of its own";
    ASSERT_GT(whole.played.value("levelsCompleted", 0), 0) << "the bot gets somewhere in that time";

    Game game(Options(), Game::Sliced{});
    EXPECT_TRUE(game.scene().roots().empty()) << "nothing is in the scene before the first step";
    // No time at all for each call: every call makes one step, and the load takes many.
    int calls = 1;
    while (!game.LoadSome(std::chrono::steady_clock::duration::zero())) {
        ++calls;
        ASSERT_LT(calls, 100000) << "the load never ends";
    }
    EXPECT_GT(calls, static_cast<int>(whole.loaded.size()) * 2);
    const Outcome sliced = Play(game);
    EXPECT_EQ(sliced.loaded, whole.loaded);
    EXPECT_EQ(sliced.played, whole.played);
}

}  // namespace

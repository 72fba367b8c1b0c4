// A level template as the level manager loads it into the shipped main scene: read, validated,
// instantiated, its board built, then two frames played.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "flow/level_manager.h"
#include "flow/levels.h"
#include "fuzz_support.h"
#include "platform/asset.h"
#include "platform/scene.h"
#include "platform/template.h"

namespace {

struct World {
    engine::Scene scene;
    LevelManager* levels = nullptr;

    World() {
        fuzz::PrepareGame();
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        engine::Resources::SetRoot(fuzz::ScratchDir().string());
        engine::LoadScene(scene, MERGESHOT_ASSETS_DIR "/scenes/main.json");
        levels = scene.FindFirst<LevelManager>();
        auto list = std::make_shared<Levels>();
        list->names = {"fuzz.json"};
        levels->levels = list;
        levels->loopFromIndex = 0;
        scene.Step(1.0f / 60);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    fuzz::WriteInput(fuzz::ScratchDir() / "fuzz.json", data, size);
    world.levels->SetLevelIndex(0);
    world.levels->LoadLevel();
    world.scene.Step(1.0f / 60);
    world.scene.Step(1.0f / 60);
    return 0;
}

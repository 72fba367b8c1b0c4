// The main scene with components swapped for other registered types and fields dropped (see
// scene_mutation.h), loaded and played for a few frames: a mutation is refused with an error, or
// it plays.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_support.h"
#include "platform/asset.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"
#include "scene_mutation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const nlohmann::json mainScene = [] {
        fuzz::PrepareGame();
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        engine::Resources::SetRoot(MERGESHOT_ASSETS_DIR "/resources");
        engine::Prefs::Open((fuzz::ScratchDir() / "data").string());
        return engine::ReadJsonFile(MERGESHOT_ASSETS_DIR "/scenes/main.json");
    }();
    static const std::vector<std::string> types = engine::TypeRegistry::Instance().ComponentNames();
    const std::filesystem::path file = fuzz::ScratchDir() / "mutated.json";
    std::ofstream(file, std::ios::trunc) << fuzz::MutatedScene(mainScene, data, size, types).dump();
    engine::Scene scene;
    try {
        engine::LoadScene(scene, file.string());
    } catch (const engine::AssetError&) {
        return 0;
    }
    scene.Run(3, 1.0f / 60);
    return 0;
}

// A scene file loaded into a scene of its own: every root built, references resolved across
// roots, creation hooks run; then the scene goes away.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/asset.h"
#include "platform/scene.h"
#include "platform/template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = [] {
        fuzz::PrepareGame();
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        engine::Resources::SetRoot(MERGESHOT_ASSETS_DIR "/resources");
        return true;
    }();
    (void)prepared;
    const std::filesystem::path file = fuzz::ScratchDir() / "scene.json";
    fuzz::WriteInput(file, data, size);
    engine::Scene scene;
    try {
        engine::LoadScene(scene, file.string());
    } catch (const engine::AssetError&) {
    }
    return 0;
}

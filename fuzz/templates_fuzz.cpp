// A scene and the templates it copies, from one input (see scene_mutation.h): template copies
// inside template copies, loops, fan-out, every file's errors.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_support.h"
#include "platform/asset.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "scene_mutation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = [] {
        fuzz::PrepareGame();
        std::filesystem::create_directories(fuzz::ScratchDir() / "assets");
        engine::Assets::SetRoot((fuzz::ScratchDir() / "assets").string());
        return true;
    }();
    (void)prepared;
    const std::filesystem::path folder = fuzz::ScratchDir() / "assets";
    const std::vector<std::string> parts = fuzz::SplitFiles(data, size);
    for (std::size_t i = 0; i < parts.size(); ++i)
        std::ofstream(folder / (i == 0 ? "scene.json" : fuzz::TemplateFileName(i)), std::ios::trunc)
            << parts[i];
    // Each input's files are new: nothing read for an earlier one may stand for them.
    engine::Template::ClearCache();
    engine::Assets::ClearCache();
    engine::Scene scene;
    try {
        engine::LoadScene(scene, (folder / "scene.json").string());
    } catch (const engine::AssetError&) {
    }
    for (std::size_t i = 1; i < parts.size(); ++i)
        std::filesystem::remove(folder / fuzz::TemplateFileName(i));
    return 0;
}

// Any data asset through the type registry: the file names its type, and that type's fields are
// read, with references to the shipped assets and templates resolved as in the game.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz_support.h"
#include "platform/asset.h"
#include "platform/template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path root = [] {
        fuzz::PrepareGame();
        // A copy of the shipped assets, so that the input may refer to them and sit beside them.
        std::filesystem::path copy = fuzz::ScratchDir() / "assets";
        std::filesystem::copy(MERGESHOT_ASSETS_DIR, copy, std::filesystem::copy_options::recursive);
        engine::Assets::SetRoot(copy.string());
        return copy;
    }();
    fuzz::WriteInput(root / "fuzz.json", data, size);
    engine::Assets::ClearCache();
    engine::Template::ClearCache();
    try {
        engine::Assets::Load("fuzz.json");
    } catch (const engine::AssetError&) {
    }
    return 0;
}

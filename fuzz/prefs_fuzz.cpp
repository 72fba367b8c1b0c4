// The saved progress as the game opens it at start: read, checked, set aside or cleaned, saved.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz_support.h"
#include "platform/log.h"
#include "platform/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = [] {
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::path d = fuzz::ScratchDir() / "data";
        std::filesystem::create_directories(d);
        return d;
    }();
    // Files set aside by the previous input would pile up.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());
    fuzz::WriteInput(dir / "prefs.json", data, size);
    engine::Prefs::Open(dir.string());
    engine::Prefs::SetInt("LevelIndex", engine::Prefs::GetInt("LevelIndex", 0) / 2);
    return 0;
}

/*
 * Gives a fuzz process one scratch folder, made on the first ScratchDir call and reused by later
 * ones; failing to make it or to open an input file aborts the run.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "game_types.h"
#include "platform/log.h"
#include "platform/type_registry.h"

namespace fuzz {

const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        // mkdtemp fills in the six X's in place, so pattern then holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "mergeshot-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(ScratchDir()); });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

void WriteInput(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    // An empty input skips the write and still leaves an empty file.
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

void PrepareGame() {
    engine::Log::SetConsoleEnabled(false);
    RegisterGameTypes(engine::TypeRegistry::Instance());
}

}  // namespace fuzz

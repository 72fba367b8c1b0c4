// A scripted pointer for headless runs (--input).
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "app/input_script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::ScratchDir() / "input.json";
    fuzz::WriteInput(file, data, size);
    engine::ScriptedInput input;
    try {
        // A script refused with a runtime_error is an expected outcome; an exception of another
        // kind escapes and counts as a finding. Each input fills a fresh ScriptedInput.
        LoadInputScript(file.string(), {1080, 1920}, input);
    } catch (const std::runtime_error&) {
    }
    return 0;
}

// Writes the fuzz targets' dictionary (fuzz/types.dict) from the type registry:
//   write_fuzz_dict PATH
#include <cstdio>
#include <fstream>
#include <string>

#include "support/fuzz_dictionary.h"

// Builds the whole text before PATH is opened and truncated, then exits 0, or 2 for a wrong
// argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH (the dictionary to write, fuzz/types.dict)\n", argv[0]);
        return 2;
    }
    const std::string text = test_support::FuzzDictionary();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    // Flushing here exposes write errors that buffering would hide until the destructor.
    if (!(out << text) || !out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("wrote %s\n", argv[1]);
    return 0;
}

// The fuzz targets' dictionary follows the registry: a type or field added without its entry
// fails here, with the file's expected contents and the command that writes them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/fuzz_dictionary.h"

namespace {

TEST(FuzzDictionary, NamesEveryRegisteredTypeAndField) {
    std::ifstream in(MERGESHOT_TEST_DATA_DIR "/../../fuzz/types.dict", std::ios::binary);
    const std::string committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string expected = test_support::FuzzDictionary();
    EXPECT_GT(expected.size(), 2000u);
    EXPECT_EQ(committed, expected) << "fuzz/types.dict is out of date; write it afresh with `"
                                   << test_support::kWriteFuzzDictionary << "`. It should read:\n"
                                   << expected;
}

}  // namespace

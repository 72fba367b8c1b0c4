#pragma once
// A scratch folder of the test's own, made fresh (mkdtemp) under the temporary folder ($TMPDIR or
// /tmp) and removed with everything in it when the test is done. It needs no test framework, so
// the benchmarks' harnesses use it too.
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace test_support {

class TempDir {
public:
    // `tag` names the folder ("mergeshot-<tag>-XXXXXX") so that one left behind says whose it was.
    explicit TempDir(std::string_view tag = "test") {
        std::string name(tag);
        for (char& c : name)
            if (c == '/' || c == '\\' || c == ' ') c = '-';
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("mergeshot-" + name + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder from " + pattern);
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::string string() const { return path_.string(); }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};

}  // namespace test_support

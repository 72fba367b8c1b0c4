#pragma once
// Who asked for an allocation: the code the allocator was called from, found by walking up the
// stack past the C and C++ runtime (libc, libstdc++, libgcc, the sanitizers' interceptors). The
// first frame beyond it lies either in this executable, where our engine and game are linked, or
// in a shared library: the GL driver, SDL, Xlib and the like. That tells our allocations apart
// from theirs without knowing anything of how a driver works inside.
//
// Nothing here allocates once `CodeMap::Refresh` and `CallerObject` have been called once each
// (the first stack walk loads the unwinder), so it can run inside a replaced allocator.
#include <execinfo.h>
#include <link.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace test_support {

// The loaded objects' code, as address ranges: object 0 is this executable.
class CodeMap {
public:
    static constexpr int kOurs = 0;
    static constexpr int kUnknown = -1;
    static constexpr int kMaxObjects = 256;
    static constexpr int kMaxRanges = 1024;

    // Reads the objects loaded now; call it again after a library was loaded (a GL driver is
    // loaded with its context).
    void Refresh() {
        objects_ = 0;
        ranges_ = 0;
        dl_iterate_phdr(&CodeMap::Add, this);
    }

    int ObjectOf(const void* address) const {
        const auto at = reinterpret_cast<std::uintptr_t>(address);
        for (int i = 0; i < ranges_; ++i)
            if (at >= range_[i].begin && at < range_[i].end) return range_[i].object;
        return kUnknown;
    }
    // The C and C++ runtime: not who asked, only how.
    bool IsRuntime(int object) const { return object > 0 && object < objects_ && runtime_[object]; }
    const char* Name(int object) const {
        if (object == kOurs) return "ours";
        return object > 0 && object < objects_ ? name_[object] : "unknown";
    }
    int objects() const { return objects_; }

private:
    struct Range {
        std::uintptr_t begin, end;
        int object;
    };

    static bool Contains(const char* name, const char* part) { return std::strstr(name, part) != nullptr; }

    static int Add(dl_phdr_info* info, std::size_t, void* self) {
        auto& map = *static_cast<CodeMap*>(self);
        if (map.objects_ >= kMaxObjects) return 1;
        const int object = map.objects_++;
        const char* name = info->dlpi_name && info->dlpi_name[0] ? info->dlpi_name : "executable";
        const char* slash = std::strrchr(name, '/');
        map.name_[object] = slash ? slash + 1 : name;
        map.runtime_[object] =
            object != kOurs &&
            (Contains(name, "libc.so") || Contains(name, "libstdc++") || Contains(name, "libgcc_s") ||
             Contains(name, "libm.so") || Contains(name, "ld-linux") || Contains(name, "libasan") ||
             Contains(name, "libubsan") || Contains(name, "linux-vdso"));
        for (int i = 0; i < info->dlpi_phnum && map.ranges_ < kMaxRanges; ++i) {
            const auto& header = info->dlpi_phdr[i];
            if (header.p_type != PT_LOAD || !(header.p_flags & PF_X)) continue;
            const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
            map.range_[map.ranges_++] = {begin, begin + header.p_memsz, object};
        }
        return 0;
    }

    int objects_ = 0;
    int ranges_ = 0;
    Range range_[kMaxRanges]{};
    const char* name_[kMaxObjects]{};
    bool runtime_[kMaxObjects]{};
};

// The object that called the allocator, and the return address there, seen from inside the
// allocator: frames in the allocator itself (`skip` of them) and in the runtime are passed over.
struct Caller {
    int object = CodeMap::kUnknown;
    const void* address = nullptr;
};

[[gnu::noinline]] inline Caller CallerOf(const CodeMap& map, int skip) {
    void* frames[48];
    const int depth = backtrace(frames, 48);
    for (int i = skip + 1; i < depth; ++i) {  // frame 0 is this function
        const int object = map.ObjectOf(frames[i]);
        if (!map.IsRuntime(object)) return {object, frames[i]};
    }
    return {};
}

}  // namespace test_support

#include "platform/object.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

struct SlotTable {
    std::vector<std::uint32_t> generations{0};  // slot 0 is never handed out: an empty Ref points there
    std::vector<std::uint32_t> freeSlots;
};

// Never destroyed: caches of assets and templates are static too, and their objects may be
// destroyed after this table would be, at exit.
SlotTable& Slots() {
    static SlotTable* table = new SlotTable();
    return *table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Slots();
    if (!t.freeSlots.empty()) {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(t.generations.size());
        t.generations.push_back(1);
        detail::generations = {t.generations.data(), t.generations.size()};
    }
    generation_ = t.generations[slot_];
}

Object::~Object() {
    SlotTable& t = Slots();
    ++t.generations[slot_];
    t.freeSlots.push_back(slot_);
}

}  // namespace engine

namespace engine::detail {

void DeadRefReached(const char* typeName) {
    std::fprintf(stderr, "mergeshot: reached through an empty or destroyed Ref<%s>\n", typeName);
    std::abort();
}

void InvariantBroken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "mergeshot: %s:%d: broken invariant: %s\n", file, line, what);
    std::abort();
}

}  // namespace engine::detail

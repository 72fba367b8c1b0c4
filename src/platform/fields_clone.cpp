/*
 * Builds the Fields for gathering, cloning and remapping; Cloner and Remapper keep pointers, so
 * their arguments must outlive the result.
 */
#include "platform/fields.h"

namespace engine {

Fields Fields::Gatherer() {
    return Fields(Mode::Gather);
}

Fields Fields::Cloner(const std::vector<void*>& source, const RemapTable& remap) {
    Fields f(Mode::Clone);
    f.source_ = &source;
    f.remap_ = &remap;
    return f;
}

Fields Fields::Remapper(const RemapTable& remap) {
    Fields f(Mode::Remap);
    f.remap_ = &remap;
    return f;
}

}  // namespace engine

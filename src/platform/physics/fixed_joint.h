#pragma once
#include "platform/physics/joint.h"

namespace engine {

// Welds the two bodies together in their rest pose.
class FixedJoint final : public Joint {
public:
    static constexpr const char* TypeName = "FixedJoint";
};

}  // namespace engine

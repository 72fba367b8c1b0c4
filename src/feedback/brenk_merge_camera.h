#pragma once
// BrenkMergeCamera: keeps its object (a camera rig) off until the first merge, then on for the
// rest of the game.
#include "platform/component.h"

class BrenkMergeCamera : public engine::Component {
public:
    static constexpr const char* TypeName = "BrenkMergeCamera";

protected:
    void OnCreate() override;

private:
    void OnMerge();
};

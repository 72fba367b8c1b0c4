/*
 * Copies positions between a scene object's transform and a shared vector variable, one class per
 * direction. With no variable assigned, both do nothing.
 */
#include "screens/position_widgets.h"

#include "platform/transform.h"

void PositionFromVectorVariable::Describe(engine::Fields& f) {
    f("position", position)("offset", offset);
}

void PositionFromVectorVariable::Update() {
    if (position) transform().SetPosition(position->Value() + offset);
}

void PositionToVectorVariable::Describe(engine::Fields& f) {
    f("variable", variable)("when", when)("useOffset", useOffset)("offset", offset);
}

// `Update` and `LateUpdate` test `when` for different values, so one authored setting gives one
// write per frame.
void PositionToVectorVariable::Update() {
    if (when == Timing::EveryFrame) Write();
}

void PositionToVectorVariable::LateUpdate() {
    if (when == Timing::LateInFrame) Write();
}

void PositionToVectorVariable::Write() {
    if (variable) variable->SetValue(useOffset ? transform().position() + offset : transform().position());
}

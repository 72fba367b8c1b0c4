#pragma once
// SensorZoneLog: polls an advanced sensor every frame and logs what comes into and leaves its
// box: "<name> entered <zone>" and "<name> left <zone>".
#include "platform/component.h"
#include "rig/sensor.h"

class SensorZoneLog : public engine::Component {
public:
    static constexpr const char* TypeName = "SensorZoneLog";
    AdvancedSensor sensor;

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;
    void Update() override;
};

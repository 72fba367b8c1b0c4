#pragma once
// SensorParameters: the box a sensor looks through, shareable between sensors.
#include <cstdint>

#include "platform/asset.h"
#include "platform/math.h"

class SensorParameters : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "SensorParameters";
    std::int32_t layerMask = -1;                      // every layer
    engine::Vec3 size{1, 1, 1};                       // full edge lengths
    engine::Vec3 center{0, 0, 0};                     // in the owner's local space
    engine::Quat rotationOffset = engine::kIdentity;  // after the owner's rotation

    void Describe(engine::Fields& f) override;
};

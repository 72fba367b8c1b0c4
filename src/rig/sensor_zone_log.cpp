/*
 * Links the sensor's two events to the log at creation; the per-frame query raises them, so the
 * messages are written during Update.
 */
#include "rig/sensor_zone_log.h"

#include "platform/fields.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"

void SensorZoneLog::Describe(engine::Fields& f) {
    f("sensor", sensor);
}

void SensorZoneLog::OnCreate() {
    // An authored owner is kept; without this fallback a sensor lacking one would find nothing.
    if (!sensor.owner) sensor.owner = &gameObject();
    Subscribe(sensor.ColliderEnteredEvent, [this](engine::Collider* c) {
        engine::Log::Info(c->gameObject().name() + " entered " + gameObject().name(), this);
    });
    Subscribe(sensor.ColliderExitedEvent, [this](engine::Collider* c) {
        engine::Log::Info(c->gameObject().name() + " left " + gameObject().name(), this);
    });
}

void SensorZoneLog::Update() {
    sensor.CheckCollisions();
}

/*
 * Keeps a row of spheres under one container object and places them anew on each Update. When the
 * wanted count changes, Update rebuilds the row, collects its renderers and materials again and
 * then places the spheres, so waypoints, renderers and materials stay parallel by index.
 * Initialize has to run first: without a container, Show, Hide and Update do nothing.
 */
#include "player/trajectory.h"

#include <algorithm>
#include <cmath>

#include "foundation/transform_extensions.h"
#include "platform/math.h"
#include "platform/time.h"

void Trajectory::Initialize(engine::Scene& scene) {
    waypoints.clear();
    container = &scene.CreateObject("Trajectory Spheres");
    propID = "_BaseColor";
}

void Trajectory::Show() {
    if (container) container->SetActive(true);
}

void Trajectory::Hide() {
    if (container) container->SetActive(false);
}

void Trajectory::Update() {
    if (!container) return;
    waypointInterval = straightDistance / static_cast<float>(waypointCount);
    // A negative count is taken as 0 here; cast directly to size_t it would become a huge number
    // that no row could match.
    if (static_cast<std::size_t>(std::max(waypointCount, 0)) != waypoints.size()) {
        TransformExtensions::DestroyChildren(container->transform(), true);
        CreateSpheres(waypointCount);
        // Collected at once, so a new set fades from its first placing; behind a menu the line
        // is placed only on entry and would otherwise stay opaque.
        renderersUpToDate = false;
    }
    if (!renderersUpToDate) {
        renderersUpToDate = true;
        CollectRenderers();
    }
    PlaceSpheres();
    // Only the position is taken over, so a turning target does not swing the line.
    if (followTarget) container->transform().SetPosition(followTarget->transform().position());
}

void Trajectory::CreateSpheres(int count) {
    waypoints.clear();
    if (!sphereTemplate) return;
    for (int i = 0; i < count; ++i)
        if (engine::SceneObject* sphere = engine::Instantiate(*sphereTemplate, &container->transform()))
            waypoints.emplace_back(sphere);
}

// Looked up once per set of spheres: each renderer gets a material of its own to fade.
void Trajectory::CollectRenderers() {
    // A missing sphere or renderer still gets a null entry, otherwise the later indices would no
    // longer match their waypoints.
    renderers.clear();
    for (const engine::Ref<engine::SceneObject>& waypoint : waypoints)
        renderers.emplace_back(waypoint ? waypoint->GetComponentInChildren<engine::MeshRenderer>(true)
                                        : nullptr);
    materials.clear();
    for (const engine::Ref<engine::MeshRenderer>& renderer : renderers)
        materials.push_back(renderer ? renderer->material() : nullptr);
}

void Trajectory::PlaceSpheres() {
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        engine::SceneObject* sphere = waypoints[i].get();
        if (!sphere) continue;
        // With a distance of 10 and 5 spheres the interval is 2; at offset 0.25, sphere 1 stands
        // at 2.5 and gets alpha 0.75.
        const float along = engine::Lerp(waypointInterval * static_cast<float>(i),
                                         waypointInterval * static_cast<float>(i + 1), offset);
        const float z = engine::Lerp(0, straightDistance, along / straightDistance);
        sphere->transform().SetLocalPosition({0, 0, z});
        if (i < materials.size() && materials[i] && i < renderers.size() && renderers[i]) {
            engine::ColorRGBA color = materials[i]->GetColor(propID);
            color.a = 1 - engine::Clamp01(z / straightDistance);
            materials[i]->SetColor(propID, color);
            renderers[i]->SetMaterial(materials[i]);
        }
    }
    // At offset 1 each sphere stands where the next one stands at offset 0, so wrapping the phase
    // makes no visible jump.
    offset = std::fmod(offset + engine::Time::deltaTime() * scrollSpeed, 1.0f);
}

#pragma once
// Trajectory: the dotted line that shows where the hopping ball will fly. A row of spheres runs
// forward along world +Z from the follow target, scrolls forward continuously and fades out
// with distance. The idle state shows, updates and hides it; the engine never calls it.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/template.h"

struct Trajectory {
    // One sphere; it carries a mesh renderer whose material has "_BaseColor".
    std::shared_ptr<engine::Template> sphereTemplate;
    std::vector<engine::Ref<engine::SceneObject>> waypoints;   // in order along the line
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;  // one per waypoint
    std::vector<std::shared_ptr<engine::Material>> materials;  // each renderer's own copy
    float straightDistance = 0;                                // length of the line
    int waypointCount = 0;
    float scrollSpeed = 1;  // line intervals per second
    float waypointInterval = 0;
    float offset = 0;  // scroll phase within one interval, 0..1
    engine::Ref<engine::SceneObject> followTarget;
    engine::Ref<engine::SceneObject> container;
    std::string_view propID = "_BaseColor";
    bool renderersUpToDate = false;

    void Describe(engine::Fields& f) {
        f("sphereTemplate", sphereTemplate)("straightDistance", straightDistance);
        f("waypointCount", waypointCount)("scrollSpeed", scrollSpeed)("followTarget", followTarget);
    }

    // Creates the spheres' container at the root of `scene`; the spheres follow on the first update.
    void Initialize(engine::Scene& scene);
    void Show();
    void Hide();
    void Update();

private:
    void CreateSpheres(int count);
    void CollectRenderers();
    void PlaceSpheres();
};

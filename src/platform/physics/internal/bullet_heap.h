#pragma once
// Bullet's heap. Bullet allocates whenever two shapes start to overlap (the pair's algorithms and
// caches) and frees when they part, so a ragdoll whose limbs keep touching and parting would call
// the global allocator every frame. Its small blocks are kept on free lists by size instead, and
// handed out again; a world in motion stops allocating once it has seen its busiest moment.
// Everything still goes through the program's operator new, so whatever counts the program's
// allocations sees Bullet's as well.
namespace engine::detail {

// Points Bullet's allocator at the pool; once per process, before the first Bullet object.
void RouteBulletAllocations();

}  // namespace engine::detail

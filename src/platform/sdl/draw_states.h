#pragma once
// The ways the renderer has drawn so far in this process: a program under one setting of depth
// test, depth writes, blending and face culling. A software driver compiles a variant of a program
// the first time it draws in a new setting (tens of milliseconds and thousands of allocations), so
// the renderer meets every setting it plays with in its first frames, and a frame after those that
// meets a new one is a stall a player feels. Every draw of the window's renderer notes its setting.
namespace engine {

class GlProgram;

// Notes the draw about to be made with `program` in the GL state now set; true when the program
// has not been drawn in that setting before.
bool NoteDrawState(const GlProgram& program);
// How many settings have been met, over every renderer this process has made (they share the
// driver's compiled variants through its cache).
int DrawStatesSeen();

}  // namespace engine

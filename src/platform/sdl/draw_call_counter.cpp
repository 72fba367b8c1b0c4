#include "platform/sdl/draw_call_counter.h"

#include <epoxy/gl.h>

namespace engine {

#ifdef __EMSCRIPTEN__
DrawCallCounter::DrawCallCounter() = default;
DrawCallCounter::~DrawCallCounter() = default;
std::uint64_t DrawCallCounter::count() const {
    return 0;
}
#else
namespace {

// epoxy reaches GL through one function pointer per entry point; the counter swaps in its own
// and puts the driver's back when it goes.
std::uint64_t g_calls = 0;
PFNGLDRAWARRAYSPROC g_drawArrays = nullptr;
PFNGLDRAWELEMENTSPROC g_drawElements = nullptr;
PFNGLDRAWARRAYSINSTANCEDPROC g_drawArraysInstanced = nullptr;
PFNGLDRAWELEMENTSINSTANCEDPROC g_drawElementsInstanced = nullptr;

void GLAPIENTRY DrawArrays(GLenum mode, GLint first, GLsizei count) {
    ++g_calls;
    g_drawArrays(mode, first, count);
}
void GLAPIENTRY DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++g_calls;
    g_drawElements(mode, count, type, indices);
}
void GLAPIENTRY DrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) {
    ++g_calls;
    g_drawArraysInstanced(mode, first, count, instances);
}
void GLAPIENTRY DrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                      GLsizei instances) {
    ++g_calls;
    g_drawElementsInstanced(mode, count, type, indices, instances);
}

// A pointer epoxy has not resolved yet resolves itself on its first call and overwrites itself
// then, which would drop the counter: resolve each now with a call that draws nothing.
void Resolve() {
    glDrawArrays(GL_TRIANGLES, 0, 0);
    glDrawElements(GL_TRIANGLES, 0, GL_UNSIGNED_SHORT, nullptr);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 0, 0);
    glDrawElementsInstanced(GL_TRIANGLES, 0, GL_UNSIGNED_SHORT, nullptr, 0);
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace

DrawCallCounter::DrawCallCounter() {
    Resolve();
    g_calls = 0;
    g_drawArrays = epoxy_glDrawArrays;
    g_drawElements = epoxy_glDrawElements;
    g_drawArraysInstanced = epoxy_glDrawArraysInstanced;
    g_drawElementsInstanced = epoxy_glDrawElementsInstanced;
    epoxy_glDrawArrays = DrawArrays;
    epoxy_glDrawElements = DrawElements;
    epoxy_glDrawArraysInstanced = DrawArraysInstanced;
    epoxy_glDrawElementsInstanced = DrawElementsInstanced;
}

DrawCallCounter::~DrawCallCounter() {
    epoxy_glDrawArrays = g_drawArrays;
    epoxy_glDrawElements = g_drawElements;
    epoxy_glDrawArraysInstanced = g_drawArraysInstanced;
    epoxy_glDrawElementsInstanced = g_drawElementsInstanced;
}

std::uint64_t DrawCallCounter::count() const {
    return g_calls;
}
#endif

}  // namespace engine

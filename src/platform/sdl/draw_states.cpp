#include "platform/sdl/draw_states.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/sdl/gl_program.h"

namespace engine {
namespace {

struct DrawState {
    std::string program;
    unsigned setting;
};

std::vector<DrawState>& Seen() {
    static std::vector<DrawState> seen;
    return seen;
}

[[maybe_unused]] unsigned SettingNow() {
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    return (glIsEnabled(GL_DEPTH_TEST) ? 1u : 0u) | (depthWrites ? 2u : 0u) |
           (glIsEnabled(GL_BLEND) ? 4u : 0u) | (glIsEnabled(GL_CULL_FACE) ? 8u : 0u);
}

}  // namespace

bool NoteDrawState(const GlProgram& program) {
#ifdef __EMSCRIPTEN__
    // In a browser each of these queries is a round trip to the GPU process that stalls the page's
    // thread, several times a draw; only the desktop's tests read the count.
    (void)program;
    return false;
#else
    const unsigned setting = SettingNow();
    for (const DrawState& state : Seen())
        if (state.setting == setting && state.program == program.name()) return false;
    Seen().push_back({program.name(), setting});
    return true;
#endif
}

int DrawStatesSeen() {
    return static_cast<int>(Seen().size());
}

}  // namespace engine

#include "platform/sdl/gl_program.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string_view>
#include <utility>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.c_str();
}

// One shader source serves both backends: each puts its own version line and precisions first.
// GLSL ES wants a default precision for floats in fragment shaders; high precision everywhere
// keeps the browser's results the desktop's.
#ifdef __EMSCRIPTEN__
constexpr const char* kPreamble =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n";
#else
constexpr const char* kPreamble = "#version 330 core\n";
#endif

// The source with the backend's preamble in place of a version line it may open with.
std::string WithPreamble(std::string_view source) {
    const bool versioned = source.starts_with("#version");
    if (versioned) {
        const std::size_t end = source.find('\n');
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    }
    std::string text = kPreamble;
    // The source's lines keep their numbers in the driver's messages.
    text += versioned ? "#line 2\n" : "#line 1\n";
    text += source;
    return text;
}

GLuint StartCompiling(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    const std::string text = WithPreamble(source);
    const char* sources[] = {text.c_str()};
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    return shader;
}

// Throws with the driver's log when the shader did not compile.
void CheckCompiled(const std::string& name, GLenum stage, GLuint shader) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
        throw std::runtime_error("the " + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + InfoLog(shader, false));
}

#ifndef GL_COMPLETION_STATUS_KHR
#define GL_COMPLETION_STATUS_KHR 0x91B1
#endif

// Whether the driver answers "is it done?" without waiting for it to be done.
bool TellsWhenDone() {
    static const bool tells = [] {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i) {
            const auto* name =
                reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            if (name && std::string_view(name) == "GL_KHR_parallel_shader_compile") return true;
        }
        return false;
    }();
    return tells;
}

int linked = 0;

}  // namespace

int GlProgram::Links() {
    return linked;
}

GlProgram::GlProgram(std::string name, const char* vertexSource, const char* fragmentSource)
    : name_(std::move(name)), vertexSource_(vertexSource), fragmentSource_(fragmentSource) {}

void GlProgram::Start() const {
    if (id_ != 0) return;
    vertex_ = StartCompiling(GL_VERTEX_SHADER, vertexSource_);
    fragment_ = StartCompiling(GL_FRAGMENT_SHADER, fragmentSource_);
    id_ = glCreateProgram();
    glAttachShader(id_, vertex_);
    glAttachShader(id_, fragment_);
    glLinkProgram(id_);
    ++linked;
}

bool GlProgram::Finished() const {
    if (built_) return true;
    if (id_ == 0) return false;
    if (!TellsWhenDone()) return true;
    GLint done = GL_FALSE;
    glGetProgramiv(id_, GL_COMPLETION_STATUS_KHR, &done);
    return done == GL_TRUE;
}

bool GlProgram::BuildAStep() const {
    if (built_) return true;
    Start();
    if (TellsWhenDone()) {
        if (Finished()) Build();
        return built_;
    }
    if (checked_ == 0) {
        CheckCompiled(name_, GL_VERTEX_SHADER, vertex_);
        ++checked_;
    } else if (checked_ == 1) {
        CheckCompiled(name_, GL_FRAGMENT_SHADER, fragment_);
        ++checked_;
    } else {
        Build();
    }
    return built_;
}

void GlProgram::Build() const {
    if (built_) return;
    Start();
    // A link that failed says why only vaguely: a shader that did not compile says more.
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        CheckCompiled(name_, GL_VERTEX_SHADER, vertex_);
        CheckCompiled(name_, GL_FRAGMENT_SHADER, fragment_);
        throw std::runtime_error("the " + name_ + " shaders do not link: " + InfoLog(id_, true));
    }
    glDeleteShader(vertex_);
    glDeleteShader(fragment_);
    vertex_ = fragment_ = 0;
    built_ = true;
}

GlProgram::~GlProgram() {
    if (vertex_ != 0) glDeleteShader(vertex_);
    if (fragment_ != 0) glDeleteShader(fragment_);
    if (id_ != 0) glDeleteProgram(id_);
}

void GlProgram::Use() const {
    Build();
    glUseProgram(id_);
}

int GlProgram::Uniform(const char* name) const {
    Build();
    return glGetUniformLocation(id_, name);
}

}  // namespace engine

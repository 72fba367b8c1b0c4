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

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    const std::string text = WithPreamble(source);
    const char* sources[] = {text.c_str()};
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("the " + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

int linked = 0;

}  // namespace

int GlProgram::Links() {
    return linked;
}

GlProgram::GlProgram(std::string name, const char* vertexSource, const char* fragmentSource)
    : name_(std::move(name)), vertexSource_(vertexSource), fragmentSource_(fragmentSource) {}

void GlProgram::Build() const {
    if (id_ != 0) return;
    const std::string& name = name_;
    GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource_);
    GLuint fragment = 0;
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource_);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    ++linked;
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(id, true);
        glDeleteProgram(id);
        throw std::runtime_error("the " + name + " shaders do not link: " + log);
    }
    id_ = id;
}

GlProgram::~GlProgram() {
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

#pragma once
// A linked GLSL program. The sources are compiled when it is made; a compile or link error
// throws with the driver's log, which names the line. Sources carry no #version line: the
// program puts one preamble before each, so one source serves desktop GL and GL ES alike (keep
// to what GLSL 3.30 core and GLSL ES 3.00 share, and give every float a precision-safe range).
#include <string>

namespace engine {

class GlProgram {
public:
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    // The location of a uniform; -1 (which GL ignores) when the program has none of that name.
    int Uniform(const char* name) const;

    // How many programs this process has linked so far. Compiling is the dearest thing a frame
    // can do under a software driver: every program is made before the first frame, and none
    // after it.
    static int Links();

private:
    unsigned id_ = 0;
};

}  // namespace engine

#pragma once
// A linked GLSL program. The sources are compiled on its first use (Build, Use or Uniform), so that
// a renderer may hold programs its first frame does not draw with and make them after that frame;
// a compile or link error throws with the driver's log, which names the line. Sources carry no #version line:
// the program puts one preamble before each, so one source serves desktop GL and GL ES alike (keep to what
// GLSL 3.30 core and GLSL ES 3.00 share, and give every float a precision-safe range).
#include <string>

namespace engine {

class GlProgram {
public:
    // Keeps the sources (which must outlive it: the embedded shaders do) and compiles nothing yet.
    GlProgram(std::string name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Hands the sources to the driver to compile and link, without waiting for the result: a
    // driver that works apart from the caller (a browser's GPU process) has the program made by
    // the time it is first used, and the frames in between are not held up.
    void Start() const;
    // Whether the driver has finished making the program, where it can tell without waiting
    // (KHR_parallel_shader_compile); where it cannot, true once the program is started.
    bool Finished() const;
    // Starts the program unless that is done and waits for the driver's result.
    void Build() const;
    // Build a third at a time, for a caller that must not be held long: each call waits for one
    // of the vertex shader's compile, the fragment shader's and the link (a driver that makes
    // programs only when asked about them does just that one then). Where the driver tells when
    // it is done, a call that would wait does nothing. True once the program is built.
    bool BuildAStep() const;
    bool built() const { return built_; }
    const std::string& name() const { return name_; }

    void Use() const;
    // The location of a uniform; -1 (which GL ignores) when the program has none of that name.
    int Uniform(const char* name) const;

    // How many programs this process has linked so far. Compiling is the dearest thing a frame
    // can do under a software driver: every program is made in the first frames (the renderer's
    // warm-up), and none after them.
    static int Links();

private:
    std::string name_;
    const char* vertexSource_;
    const char* fragmentSource_;
    mutable unsigned id_ = 0;
    mutable unsigned vertex_ = 0, fragment_ = 0;  // until the program is built
    mutable int checked_ = 0;                     // the shaders whose compile BuildAStep has waited for
    mutable bool built_ = false;
};

}  // namespace engine

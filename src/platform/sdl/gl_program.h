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

    // Compiles and links the program unless that is done.
    void Build() const;
    bool built() const { return id_ != 0; }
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
};

}  // namespace engine

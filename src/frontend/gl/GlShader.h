#pragma once
// A linked GLSL program. Compile and link errors go to the log with the driver's message.
#include <string>

namespace qm {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    void Use() const;
    int Uniform(const char* name) const;
    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
};

}  // namespace qm

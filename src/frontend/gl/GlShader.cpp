/*
 * Compiles two shader stages, links them into a program and owns that program until destruction.
 * Calls here, the destructor included, need a current GL context.
 */
#include "frontend/gl/GlShader.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace qm {
namespace {

// Returns 0 on failure, which GL never uses as the name of a real shader.
GLuint Compile(const char* name, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[2048];
        glGetShaderInfoLog(s, sizeof text, nullptr, text);
        Log::Error(std::string("shader '") + name + "' does not compile: " + text);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048];
        glGetProgramInfoLog(program_, sizeof text, nullptr, text);
        Log::Error(std::string("shader '") + name + "' does not link: " + text);
        glDeleteProgram(program_);
        // Zero keeps the destructor from deleting the program again.
        program_ = 0;
        return false;
    }
    return true;
}

void GlShader::Use() const { glUseProgram(program_); }
// Gives -1 for a name that is not an active uniform; glUniform calls ignore that location.
int GlShader::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace qm

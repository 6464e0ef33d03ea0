/*
 * Builds a shader program from two source strings and sets its uniforms. Compile produces each
 * stage, the constructor links them under fixed attribute locations, and any failure frees what
 * was made before RenderError is thrown. Callers look up locations once with Uniform, then call
 * Use before Set, because the setters write to whichever program is current.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/RenderServer.h"

namespace engine {
namespace {

// The reported length includes the terminating null. At least one byte is allocated so an empty
// log is still a valid string, and returning through c_str() trims the terminator.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.c_str();
}

// The caller owns the returned shader. On failure the log is read before the shader holding it is
// deleted.
GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw RenderError("The " + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                          " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexSource,
                     const char* fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // The destructor does not run for a constructor that throws, so the vertex shader has to be
    // freed here.
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    // Bindings take effect at link time, so they come before glLinkProgram. Fixed numbers let one
    // vertex array serve several programs.
    glBindAttribLocation(_program, 0, "aPosition");
    glBindAttribLocation(_program, 1, "aNormal");
    glBindAttribLocation(_program, 2, "aColor");
    // The particle quads' own; naming an attribute a program lacks binds nothing.
    glBindAttribLocation(_program, 3, "aCorner");
    glBindAttribLocation(_program, 4, "aSize");
    glLinkProgram(_program);
    // Still attached, the shaders are only marked for deletion; GL frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(_program, true);
        glDeleteProgram(_program);
        throw RenderError("The " + name + " shaders do not link: " + log);
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(_program);
}

void GlProgram::Use() const {
    glUseProgram(_program);
}

int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(_program, name);
}

// GL ignores location -1, so setting a uniform the program lacks does nothing. No transpose is
// asked for, as glm stores matrices by column like GL.
void GlProgram::Set(int location, const Mat4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(int location, const glm::mat3& m) {
    glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(int location, const Vec4& v) {
    glUniform4fv(location, 1, glm::value_ptr(v));
}
void GlProgram::Set(int location, const Vec2& v) {
    glUniform2fv(location, 1, glm::value_ptr(v));
}
void GlProgram::Set(int location, const Vec3& v) {
    glUniform3fv(location, 1, glm::value_ptr(v));
}
void GlProgram::Set(int location, float v) {
    glUniform1f(location, v);
}
void GlProgram::Set(int location, int v) {
    glUniform1i(location, v);
}

}  // namespace engine

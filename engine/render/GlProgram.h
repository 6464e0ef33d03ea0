#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// A linked vertex and fragment shader pair. Needs a current GL context for its whole life.
class GlProgram {
public:
    // Throws RenderError with the compiler's log, naming the program, when either stage fails.
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    int Uniform(const char* name) const;  // -1 when the program does not use it

    static void Set(int location, const Mat4& m);
    static void Set(int location, const glm::mat3& m);
    static void Set(int location, const Vec4& v);
    static void Set(int location, const Vec2& v);
    static void Set(int location, const Vec3& v);
    static void Set(int location, float v);
    static void Set(int location, int v);

private:
    uint32_t _program = 0;
};

}  // namespace engine

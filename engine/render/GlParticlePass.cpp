/*
 * Turns one camera pass's particles into vertices on the CPU, uploads them and blends them into
 * whatever framebuffer is bound. Draw stages every emitter's particles into one array, sends it to
 * one buffer, then walks the same emitter list again to draw each one's slice. The constructor
 * records the vertex layout once in a vertex array object, so the float order in Stage, the stride
 * and the attribute offsets have to change together.
 */
#include "engine/render/GlParticlePass.h"

#include <epoxy/gl.h>

#include <array>

#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderPlan.h"

namespace engine {
namespace {

// Two triangles a particle, corners from -1 to 1; no index buffer, so an emitter's particles
// are one run of vertices.
constexpr std::array<Vec2, 6> kCorners = {
    {{-1.0F, -1.0F}, {1.0F, -1.0F}, {-1.0F, 1.0F}, {-1.0F, 1.0F}, {1.0F, -1.0F}, {1.0F, 1.0F}}};
// With 4-byte floats a vertex takes 40 bytes, and its fields start at floats 0, 3, 5 and 9, the
// offsets the constructor passes.
constexpr size_t kFloatsPerVertex = 10;  // centre xyz, corner xy, colour rgba, size

// Corners run from -1 to 1, so halving the size makes the quad aSize wide: size 2 puts each edge 1
// unit from the centre.
constexpr const char* kParticleVertex = R"(#version 330 core
in vec3 aPosition;
in vec2 aCorner;
in vec4 aColor;
in float aSize;
uniform mat4 uViewProjection;
uniform vec3 uRight;  // the camera's, in world space
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = aPosition + (uRight * aCorner.x + uUp * aCorner.y) * (aSize * 0.5);
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Full colour over the inner half of the disc, fading to nothing at its rim.
constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r >= 1.0) {
        discard;
    }
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.5, 1.0, r)));
}
)";

}  // namespace

// The program is built before any other GL object, so a shader error thrown here leaves no vertex
// array or buffer behind.
GlParticlePass::GlParticlePass()
    : _program(std::make_unique<GlProgram>("particles", kParticleVertex, kParticleFragment)) {
    _viewProjection = _program->Uniform("uViewProjection");
    _right = _program->Uniform("uRight");
    _up = _program->Uniform("uUp");
    // GlProgram binds aPosition to 0, aColor to 2, aCorner to 3 and aSize to 4.
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_buffer);
    glBindVertexArray(_vao);
    // Each attribute pointer captures the buffer bound here. Upload may later give that buffer a
    // new store without setting the pointers again.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const auto stride = static_cast<GLsizei>(kFloatsPerVertex * sizeof(float));
    const auto at = [](size_t floats) {
        return reinterpret_cast<const void*>(floats * sizeof(float));
    };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(3));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(5));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, at(9));
    glBindVertexArray(0);
}

GlParticlePass::~GlParticlePass() {
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_buffer);
}

// Clearing keeps the vector's capacity. Emitters are staged in list order, which Draw relies on to
// find their slices.
void GlParticlePass::Stage(const CameraPass& pass) {
    _staging.clear();
    for (const ParticleItem& item : pass.particles) {
        for (const Particle& p : item.emitter->Particles()) {
            for (const Vec2& c : kCorners) {
                _staging.insert(_staging.end(),
                                {p.position.x, p.position.y, p.position.z, c.x, c.y, p.color.r,
                                 p.color.g, p.color.b, p.color.a, p.size});
            }
        }
    }
}

void GlParticlePass::Upload() {
    const size_t bytes = _staging.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // Capacity only grows: 100 particles need 100 * 6 * 40 = 24000 bytes, and a later pass of 10
    // fills the first 2400 of them.
    if (bytes > _bufferBytes) {
        _bufferBytes = bytes;
    }
    // Orphaned first, so the driver need not wait for last frame's draws still reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _staging.data());
}

int GlParticlePass::Draw(const CameraPass& pass) {
    if (pass.particles.empty()) {
        return 0;
    }
    Stage(pass);
    Upload();
    _program->Use();
    GlProgram::Set(_viewProjection, pass.projection * pass.view);
    // The view matrix's rows are the camera's axes in world space.
    GlProgram::Set(_right, Vec3(pass.view[0][0], pass.view[1][0], pass.view[2][0]));
    GlProgram::Set(_up, Vec3(pass.view[0][1], pass.view[1][1], pass.view[2][1]));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Particles are still hidden by nearer surfaces, but without depth writes they cannot cut
    // holes in one another where their quads overlap.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao);
    // Counted in vertices, not bytes: emitters of 10 and 5 particles draw 60 from 0, then 30 from
    // 60.
    GLint first = 0;
    for (const ParticleItem& item : pass.particles) {
        const auto count = static_cast<GLsizei>(item.emitter->Particles().size() * kCorners.size());
        glDrawArrays(GL_TRIANGLES, first, count);
        first += count;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return static_cast<int>(pass.particles.size());
}

}  // namespace engine

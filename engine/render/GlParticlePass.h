#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/GlProgram.h"

namespace engine {

struct CameraPass;

// The particles of one camera's pass: every planned emitter's live particles as quads that
// face the camera, each a soft round sprite worked out in the fragment shader, blended over
// what the pass has drawn, tested against its depth without writing to it. The pass's
// particles go up in one buffer kept from frame to frame (it only grows), then each emitter is
// one draw call out of it. Owns its GL objects: destroy it while its context is current.
class GlParticlePass {
public:
    // Throws RenderError when its shader does not build.
    GlParticlePass();
    ~GlParticlePass();
    GlParticlePass(const GlParticlePass&) = delete;
    GlParticlePass& operator=(const GlParticlePass&) = delete;

    // Draws into the bound framebuffer and viewport; returns the draw calls made. Leaves
    // blending off and depth writes on.
    int Draw(const CameraPass& pass);

private:
    void Stage(const CameraPass& pass);
    void Upload();

    std::unique_ptr<GlProgram> _program;
    int _viewProjection = -1;
    int _right = -1;
    int _up = -1;
    uint32_t _vao = 0;
    uint32_t _buffer = 0;
    size_t _bufferBytes = 0;      // what the GL buffer holds room for
    std::vector<float> _staging;  // this pass's vertices, kept for the next
};

}  // namespace engine

#include "engine/render/GlScenePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPlan.h"
#include "engine/render/SkySettings.h"

namespace engine {
namespace {

// Only a camera onto the screen can draw over the UI; one into a texture is drawn with the rest.
bool DrawsOverUi(const CameraPass& pass) {
    return pass.target == nullptr && pass.camera != nullptr && pass.camera->drawOverUi;
}

// 1024 texels over the shadow box (60 units by default) give a texel of six centimetres, finer
// than anything the shadows outline at a phone's resolution, at a quarter of 2048's fill.
constexpr int kShadowMapSize = 1024;

// The lit shaders come in four variants, each compiled with only the code it runs: a
// software GL runs both sides of a branch for every pixel, so one shader that picked its
// lighting by a uniform paid for water and shadows on every unlit pixel too. SUNLIT takes the
// sun, its shadow and the ambient light; WATER adds the moving surface, the sky's reflection
// and the highlight; UNSHADOWED leaves the shadow out.
constexpr const char* kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
#ifdef INSTANCED
// Each copy's own place, read per instance (see GlScenePass::PointInstances).
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
#define uModel aModel
#define uNormalMatrix aNormalMatrix
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
#ifdef SUNLIT
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec3 vLight;
#endif
#ifdef WATER
uniform float uTime;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#ifdef SUNLIT
    vec3 normal = normalize(uNormalMatrix * aNormal);
#endif
#ifdef WATER
    if (normal.y > 0.5) {
        // Two slow crossing swells: enough to read as water without hiding what floats on it.
        world.y += 0.07 * sin(world.x * 0.8 + uTime * 1.4) + 0.05 * sin(world.z * 0.6 - uTime);
    }
#endif
    vWorld = world.xyz;
#ifdef SUNLIT
    vNormal = normal;
    // The sun's projection is orthographic: w stays 1, so the map coordinates interpolate as
    // they are and the fragment needs no divide.
    vLight = (uLightViewProjection * world).xyz * 0.5 + 0.5;
#endif
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end
out vec4 fragColor;
#ifdef SUNLIT
in vec3 vNormal;
in vec3 vLight;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform sampler2D uShadowMap;  // depths, read texel by texel

// One texel's vote: 1 where the surface lies no deeper than what the sun sees there.
float Unshadowed(ivec2 texel, ivec2 size, float z) {
    return z <= texelFetch(uShadowMap, clamp(texel, ivec2(0), size - 1), 0).r ? 1.0 : 0.0;
}

// Four bilinear compares half a texel off the centre, each over a 2x2 block, weigh the 3x3
// texels around the pixel by (1 - f, 1, f) along each axis, f being the pixel's place inside
// its texel. Nine plain fetches give that same sum far cheaper than four filtered compares on a
// software GL.
float Sunlit(vec3 normal) {
    vec3 p = vLight;
    if (p.z >= 1.0 || any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0)))) {
        return 1.0;
    }
    float slope = 1.0 - max(dot(normal, uSunDirection), 0.0);
    float z = clamp(p.z - (0.0008 + 0.002 * slope), 0.0, 1.0);
    ivec2 size = textureSize(uShadowMap, 0);
    vec2 q = p.xy * vec2(size);
    vec2 g = floor(q);
    vec2 f = q - g;
    ivec2 c = ivec2(g);
    vec3 wx = vec3(1.0 - f.x, 1.0, f.x);
    vec3 wy = vec3(1.0 - f.y, 1.0, f.y);
    float sum = 0.0;
    for (int j = 0; j < 3; ++j) {
        float row = wx.x * Unshadowed(c + ivec2(-1, j - 1), size, z) +
                    wx.y * Unshadowed(c + ivec2(0, j - 1), size, z) +
                    wx.z * Unshadowed(c + ivec2(1, j - 1), size, z);
        sum += wy[j] * row;
    }
    return sum * 0.25;
}

// The sun's share on a surface: nothing on a face turned away, so its shadow is never looked up.
float Sunlight(vec3 normal) {
    float facing = dot(normal, uSunDirection);
#ifdef UNSHADOWED
    return max(facing, 0.0);
#else
    return facing > 0.0 ? facing * Sunlit(normal) : 0.0;
#endif
}
#endif
#ifdef WATER
uniform float uTime;
uniform vec3 uSkyColor;

// x to the 80th by squaring: the same highlight as pow(), without its log and exp per pixel.
float Power80(float x) {
    float x2 = x * x;
    float x4 = x2 * x2;
    float x8 = x4 * x4;
    float x16 = x8 * x8;
    float x32 = x16 * x16;
    float x64 = x32 * x32;
    return x64 * x16;
}
#endif

void main() {
    vec3 color = vColor.rgb;
    float alpha = vColor.a;
    vec3 fromEye = vWorld - uEye;
    float distance = length(fromEye);
#ifdef SUNLIT
    vec3 normal = normalize(vNormal);
#endif
#ifdef WATER
    vec3 toEye = -fromEye / distance;
    if (normal.y > 0.5) {
        normal = normalize(vec3(0.12 * cos(vWorld.x * 1.7 + uTime * 1.9), 1.0,
                                0.12 * cos(vWorld.z * 1.3 - uTime * 1.5)));
    }
    float facing = 1.0 - max(dot(normal, toEye), 0.0);
    float fresnel = facing * facing * facing;
    color = color * (uAmbient + uSunColor * Sunlight(normal));
    color = mix(color, uSkyColor, 0.55 * fresnel);
    vec3 halfway = normalize(uSunDirection + toEye);
    color += uSunColor * Power80(max(dot(normal, halfway), 0.0)) * 0.6;
    alpha = clamp(alpha + 0.35 * fresnel, 0.0, 1.0);
#elif defined(SUNLIT)
    color = color * (uAmbient + uSunColor * Sunlight(normal));
#endif
    float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), alpha);
}
)";

// The defines that pick each variant's code, in the order of Shading (RenderPlan.h); each comes
// once drawing one mesh at a time and once drawing copies of a mesh instanced.
constexpr std::array<const char*, 4> kShadingDefines = {"", "#define SUNLIT\n",
                                                        "#define SUNLIT\n#define WATER\n",
                                                        "#define SUNLIT\n#define UNSHADOWED\n"};
constexpr std::array<const char*, 4> kShadingNames = {"unlit", "lit", "water", "unshadowed lit"};
constexpr const char* kInstancedDefine = "#define INSTANCED\n";

std::string Variant(const char* defines, const char* body, bool instanced = false) {
    return std::string("#version 330 core\n") + (instanced ? kInstancedDefine : "") + defines +
           body;
}

constexpr const char* kDepthVertex = R"(
in vec3 aPosition;
#ifdef INSTANCED
layout(location = 3) in mat4 aModel;
#define uModel aModel
#else
uniform mat4 uModel;
#endif
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// One copy of an instanced run as its attributes read it: the model matrix's columns, the
// normal matrix's and the colour.
constexpr size_t kInstanceFloats = 16 + 9 + 4;
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

constexpr const char* kDepthFragment = R"(
void main() {}
)";

// One triangle over the whole viewport at the far plane, drawn after the opaque meshes so that
// only the pixels they left empty pass the depth test and are shaded. Each corner carries its
// view ray (exact under linear interpolation, the far and near planes being flat); a pixel
// finds its ray's height above the horizon to pick its place in the gradient.
constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
noperspective out vec3 vRay;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vec2 clip = corner * 2.0 - 1.0;
    vec4 nearPoint = uInverseViewProjection * vec4(clip, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(clip, 1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(clip, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
noperspective in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float up = clamp(normalize(vRay).y, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uTop, sqrt(up)), 1.0);
}
)";

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Opaque surfaces are drawn whole, whatever alpha their colour was given.
Color ColorOf(const Material& m) {
    return m.blended() ? m.color : Color(Vec3(m.color), 1.0F);
}

}  // namespace

GlScenePass::GlScenePass()
    : _depth(std::make_unique<GlProgram>("shadow", Variant("", kDepthVertex).c_str(),
                                         Variant("", kDepthFragment).c_str())),
      _depthInstanced(std::make_unique<GlProgram>("instanced shadow",
                                                  Variant("", kDepthVertex, true).c_str(),
                                                  Variant("", kDepthFragment, true).c_str())),
      _sky(std::make_unique<GlProgram>("sky", kSkyVertex, kSkyFragment)),
      _particles(std::make_unique<GlParticlePass>()) {
    for (size_t i = 0; i < _shadings.size(); ++i) {
        ShadingProgram& shading = _shadings[i];
        const size_t variant = i % kShadingDefines.size();
        const bool instanced = i >= kShadingDefines.size();
        shading.program = std::make_unique<GlProgram>(
            std::string(instanced ? "instanced " : "") + kShadingNames[variant],
            Variant(kShadingDefines[variant], kLitVertex, instanced).c_str(),
            Variant(kShadingDefines[variant], kLitFragment, instanced).c_str());
        const GlProgram& p = *shading.program;
        shading.u = {p.Uniform("uModel"),
                     p.Uniform("uNormalMatrix"),
                     p.Uniform("uViewProjection"),
                     p.Uniform("uLightViewProjection"),
                     p.Uniform("uTime"),
                     p.Uniform("uSunDirection"),
                     p.Uniform("uSunColor"),
                     p.Uniform("uAmbient"),
                     p.Uniform("uEye"),
                     p.Uniform("uFogColor"),
                     p.Uniform("uFog"),
                     p.Uniform("uSkyColor"),
                     p.Uniform("uShadowMap")};
    }
    _depthModel = _depth->Uniform("uModel");
    _depthLightViewProjection = _depth->Uniform("uLightViewProjection");
    _depthInstancedLightViewProjection = _depthInstanced->Uniform("uLightViewProjection");
    glGenBuffers(1, &_instanceBuffer);
    _skyInverse = _sky->Uniform("uInverseViewProjection");
    _skyTop = _sky->Uniform("uTop");
    _skyHorizon = _sky->Uniform("uHorizon");

    glGenVertexArrays(1, &_emptyVao);
    glGenTextures(1, &_shadowMap);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    // Sixteen bits split the sun's 180 units of depth (three times the shadow box) into steps
    // of 3 mm, far under the depth bias; half the bytes of 24 keep more of the map in the cache
    // of a software GL, which reads nine texels a pixel.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // Read as plain depths: the lit shaders fetch and compare the texels themselves.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glGenFramebuffers(1, &_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowMap, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        throw RenderError("The shadow map framebuffer is incomplete");
    }
}

GlScenePass::~GlScenePass() {
    for (auto& [mesh, gpu] : _meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteVertexArrays(1, &gpu.instancedVao);
        glDeleteBuffers(2, gpu.buffers);
    }
    glDeleteBuffers(1, &_instanceBuffer);
    for (auto& [batch, copy] : _batches) {
        glDeleteVertexArrays(1, &copy.gpu.vao);
        glDeleteBuffers(2, copy.gpu.buffers);
    }
    for (auto& [name, target] : _targets) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.color);
        glDeleteRenderbuffers(1, &target.depth);
    }
    glDeleteFramebuffers(1, &_shadowFramebuffer);
    glDeleteTextures(1, &_shadowMap);
    glDeleteVertexArrays(1, &_emptyVao);
}

// Positions and normals, and each vertex's colour where the mesh has its own (attribute 2;
// without, the attribute's current value, set per draw, colours the whole mesh).
void GlScenePass::Fill(const Mesh& mesh, GpuMesh& gpu) {
    std::vector<float>& staging = _staging;
    const bool colored = mesh.colors.size() == mesh.vertexCount();
    const size_t floats = colored ? 10 : 6;
    staging.clear();
    staging.reserve(mesh.vertexCount() * floats);
    for (size_t i = 0; i < mesh.vertexCount(); ++i) {
        const Vec3& p = mesh.positions[i];
        const Vec3& n = mesh.normals[i];
        staging.insert(staging.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        if (colored) {
            const Color& c = mesh.colors[i];
            staging.insert(staging.end(), {c.r, c.g, c.b, c.a});
        }
    }
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(2, gpu.buffers);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging.size() * sizeof(float)),
                 staging.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(floats * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    if (colored) {
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
    } else {
        glDisableVertexAttribArray(2);
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.indices.size());
    gpu.colored = colored;
}

// The mesh's vertices as Fill laid them out, and the copies' places (and colours, where the
// mesh has none of its own) one per instance from the instance buffer.
void GlScenePass::MakeInstancedVao(GpuMesh& gpu) {
    glGenVertexArrays(1, &gpu.instancedVao);
    glBindVertexArray(gpu.instancedVao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[1]);
    const auto stride = static_cast<GLsizei>((gpu.colored ? 10 : 6) * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    if (gpu.colored) {
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    for (GLuint attribute = gpu.colored ? 3 : 2; attribute < 10; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    PointInstances(gpu, 0);
    glBindVertexArray(0);
}

// Points the bound instanced VAO's per-copy attributes at the copies from instance on.
void GlScenePass::PointInstances(const GpuMesh& gpu, size_t instance) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const size_t base = instance * kInstanceStride;
    auto at = [&](size_t floats) { return reinterpret_cast<const void*>(base + floats * 4); };
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(column * 4));
    }
    for (GLuint column = 0; column < 3; ++column) {
        glVertexAttribPointer(7 + column, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                              at(16 + column * 3));
    }
    if (!gpu.colored) {
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(25));
    }
}

// The copies of every instanced run of items, in drawing order, into the instance buffer.
void GlScenePass::UploadInstances(std::span<const DrawItem> items, std::span<const DrawRun> runs,
                                  std::span<const DrawItem> moreItems,
                                  std::span<const DrawRun> moreRuns) {
    _instances.clear();
    auto append = [&](std::span<const DrawItem> list, std::span<const DrawRun> ofList) {
        for (const DrawRun& run : ofList) {
            if (!run.instanced()) {
                continue;
            }
            for (const DrawItem& item : list.subspan(run.first, run.count)) {
                const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
                const float* m = glm::value_ptr(item.model);
                const float* n = glm::value_ptr(normal);
                _instances.insert(_instances.end(), m, m + 16);
                _instances.insert(_instances.end(), n, n + 9);
                const Color color = ColorOf(item.renderer->material);
                _instances.insert(_instances.end(), {color.r, color.g, color.b, color.a});
            }
        }
    };
    append(items, runs);
    append(moreItems, moreRuns);
    if (_instances.empty()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // A fresh store each time, so a software GL need not wait for the draws still reading the
    // last one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(float)),
                 _instances.data(), GL_STREAM_DRAW);
}

GlScenePass::GpuMesh& GlScenePass::Upload(const Mesh& mesh) {
    auto [it, added] = _meshes.try_emplace(&mesh);
    if (added) {
        Fill(mesh, it->second);
    }
    return it->second;
}

const GlScenePass::GpuMesh& GlScenePass::Upload(const StaticBatch& batch) {
    GpuBatch& copy = _batches[&batch];
    if (copy.gpu.vao == 0 || copy.revision != batch.revision) {
        Fill(batch.mesh, copy.gpu);
        copy.revision = batch.revision;
    }
    return copy.gpu;
}

const GlScenePass::GpuMesh& GlScenePass::GpuOf(const DrawItem& item) {
    return item.batch != nullptr ? Upload(*item.batch) : Upload(*item.mesh);
}

void GlScenePass::ForgetDroppedBatches(const RenderPlan& plan) {
    if (plan.batchRevision() == _batchRevisionSeen) {
        return;
    }
    _batchRevisionSeen = plan.batchRevision();
    const auto& live = plan.batches();
    for (auto it = _batches.begin(); it != _batches.end();) {
        if (std::find(live.begin(), live.end(), it->first) != live.end()) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.gpu.vao);
        glDeleteBuffers(2, it->second.gpu.buffers);
        it = _batches.erase(it);
    }
}

GlScenePass::Target& GlScenePass::TargetFor(const RenderTexture& texture) {
    Target& target = _targets[texture.name];
    if (target.framebuffer != 0 && target.size == texture.size) {
        return target;
    }
    if (target.framebuffer == 0) {
        glGenFramebuffers(1, &target.framebuffer);
        glGenTextures(1, &target.color);
        glGenRenderbuffers(1, &target.depth);
    }
    target.size = texture.size;
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.size.width, target.size.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.size.width,
                          target.size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        throw RenderError("The render texture \"" + texture.name + "\" cannot be drawn into");
    }
    return target;
}

void GlScenePass::ForgetRemovedTargets(
    const std::map<std::string, RenderTexture, std::less<>>& textures) {
    for (auto it = _targets.begin(); it != _targets.end();) {
        if (textures.contains(it->first)) {
            ++it;
            continue;
        }
        glDeleteFramebuffers(1, &it->second.framebuffer);
        glDeleteTextures(1, &it->second.color);
        glDeleteRenderbuffers(1, &it->second.depth);
        it = _targets.erase(it);
    }
}

uint32_t GlScenePass::TextureOf(std::string_view name) const {
    auto it = _targets.find(name);
    return it == _targets.end() ? 0U : it->second.color;
}

int GlScenePass::Draw(const RenderPlan& plan, const SkySettings& sky, float time, WindowSize window,
                      const Color& clearColor,
                      const std::map<std::string, RenderTexture, std::less<>>& textures) {
    ForgetRemovedTargets(textures);
    ForgetDroppedBatches(plan);
    int calls = 0;
    glDisable(GL_CULL_FACE);
    // The window is cleared once it is first drawn into, not before the shadow maps: a software
    // GL would otherwise carry out that clear on its own when the shadow map is bound, only for
    // the camera to clear the same pixels again. Nor at all when the first camera covers the
    // window with its sky.
    bool windowCleared = false;
    auto clearWindow = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window.width, window.height);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        windowCleared = true;
    };
    for (const CameraPass& pass : plan.passes()) {
        if (DrawsOverUi(pass)) {
            continue;
        }
        calls += DrawShadowMap(pass);
        if (pass.target == nullptr && !windowCleared) {
            const Vec4 whole(0.0F, 0.0F, static_cast<float>(window.width),
                             static_cast<float>(window.height));
            if (pass.drawsSky && pass.pixelRect == whole) {
                windowCleared = true;
            } else {
                clearWindow();
            }
        }
        const auto framebuffer = pass.target != nullptr ? TargetFor(*pass.target).framebuffer : 0U;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        calls += DrawCamera(pass, sky, time);
    }
    if (!windowCleared) {
        clearWindow();
    }
    RestoreWindowState(window);
    return calls;
}

// What the UI pass and the next frame expect to find: the window bound whole, nothing blended or
// scissored, depth writes on.
void GlScenePass::RestoreWindowState(WindowSize window) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.width, window.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

int GlScenePass::DrawOverUi(const RenderPlan& plan, const SkySettings& sky, float time,
                            WindowSize window) {
    int calls = 0;
    for (const CameraPass& pass : plan.passes()) {
        if (!DrawsOverUi(pass)) {
            continue;
        }
        calls += DrawShadowMap(pass);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glEnable(GL_DEPTH_TEST);
        calls += DrawCamera(pass, sky, time);
    }
    if (calls > 0) {
        RestoreWindowState(window);
    }
    return calls;
}

int GlScenePass::DrawShadowMap(const CameraPass& pass) {
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5F, 3.0F);
    UploadInstances(pass.shadowCasters, pass.shadowRuns, {}, {});
    _depthInstanced->Use();
    GlProgram::Set(_depthInstancedLightViewProjection, pass.lightViewProjection);
    _depth->Use();
    GlProgram::Set(_depthLightViewProjection, pass.lightViewProjection);
    bool instancedInUse = false;
    size_t instance = 0;
    for (const DrawRun& run : pass.shadowRuns) {
        const DrawItem& item = pass.shadowCasters[run.first];
        if (run.instanced() != instancedInUse) {
            instancedInUse = run.instanced();
            (instancedInUse ? _depthInstanced : _depth)->Use();
        }
        // A mesh's coarser form casts the same shadow from fewer triangles.
        const Mesh* form = item.batch == nullptr ? item.mesh->coarseForm : nullptr;
        if (run.instanced()) {
            DrawInstanced(form != nullptr ? *form : *item.mesh, run, instance);
            continue;
        }
        const GpuMesh& gpu = form != nullptr ? Upload(*form) : GpuOf(item);
        GlProgram::Set(_depthModel, item.model);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    _shadingInUse = -1;
    return static_cast<int>(pass.shadowRuns.size());
}

void GlScenePass::DrawInstanced(const Mesh& mesh, const DrawRun& run, size_t& instance) {
    GpuMesh& gpu = Upload(mesh);
    if (gpu.instancedVao == 0) {
        MakeInstancedVao(gpu);
    }
    glBindVertexArray(gpu.instancedVao);
    PointInstances(gpu, instance);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(run.count));
    instance += run.count;
}

int GlScenePass::DrawCamera(const CameraPass& pass, const SkySettings& sky, float time) {
    const Vec4& r = pass.pixelRect;
    const auto x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
    const auto w = static_cast<GLsizei>(r.z), h = static_cast<GLsizei>(r.w);
    if (w <= 0 || h <= 0) {
        return 0;
    }
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    // A camera over its whole target clears without the scissor: a software GL clears a whole
    // framebuffer by marking its tiles, a scissored part of one pixel by pixel.
    const bool whole =
        x == 0 && y == 0 && w == pass.targetSize.width && h == pass.targetSize.height;
    if (whole) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
    }
    glDepthMask(GL_TRUE);
    const Mat4 viewProjection = pass.projection * pass.view;
    const Color top = sky.ZenithFor(pass.camera->backgroundColor, pass.target == nullptr);
    if (pass.drawsSky) {
        glClearColor(top.r, top.g, top.b, top.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    SetCameraUniforms(pass, sky, time, viewProjection);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    UploadInstances(pass.opaque, pass.opaqueRuns, pass.blended, pass.blendedRuns);
    size_t instance = 0;
    for (const DrawRun& run : pass.opaqueRuns) {
        CullBackFacesFor(pass.opaque[run.first], false);
        DrawMeshes(pass.opaque, run, instance);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    int calls = 0;
    if (pass.drawsGradient) {
        // Only where no opaque mesh stands: the far plane passes the depth test there alone.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        _sky->Use();
        GlProgram::Set(_skyInverse, glm::inverse(viewProjection));
        GlProgram::Set(_skyTop, Rgb(top));
        GlProgram::Set(_skyHorizon, Rgb(sky.horizonColor));
        glBindVertexArray(_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++calls;
        glDepthFunc(GL_LESS);
        _shadingInUse = -1;
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawRun& run : pass.blendedRuns) {
        CullBackFacesFor(pass.blended[run.first], true);
        DrawMeshes(pass.blended, run, instance);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    calls += _particles->Draw(pass);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    return calls + static_cast<int>(pass.opaqueRuns.size() + pass.blendedRuns.size());
}

void GlScenePass::SetCameraUniforms(const CameraPass& pass, const SkySettings& sky, float time,
                                    const Mat4& viewProjection) {
    const Color top = sky.ZenithFor(pass.camera->backgroundColor, pass.target == nullptr);
    for (ShadingProgram& shading : _shadings) {
        const LitUniforms& u = shading.u;
        shading.program->Use();
        GlProgram::Set(u.viewProjection, viewProjection);
        GlProgram::Set(u.lightViewProjection, pass.lightViewProjection);
        GlProgram::Set(u.time, time);
        GlProgram::Set(u.sunDirection, -glm::normalize(sky.sunDirection));
        GlProgram::Set(u.sunColor, Rgb(sky.sunColor));
        GlProgram::Set(u.ambient, Rgb(sky.ambientColor));
        GlProgram::Set(u.eye, pass.eye);
        GlProgram::Set(u.fogColor, Rgb(sky.horizonColor));
        GlProgram::Set(u.fog, Vec2(sky.fogStart, sky.fogEnd));
        GlProgram::Set(u.skyColor, glm::mix(Rgb(sky.horizonColor), Rgb(top), 0.5F));
        GlProgram::Set(u.shadowMap, 0);
    }
    _shadingInUse = static_cast<int>(_shadings.size()) - 1;
}

const GlScenePass::LitUniforms& GlScenePass::UseShading(Shading shading, bool instanced) {
    const int index =
        static_cast<int>(shading) + (instanced ? static_cast<int>(kShadingDefines.size()) : 0);
    if (index != _shadingInUse) {
        _shadings[static_cast<size_t>(index)].program->Use();
        _shadingInUse = index;
    }
    return _shadings[static_cast<size_t>(index)].u;
}

// Water is drawn from the side its faces look to only: the faces turned away lie beneath its
// surface or beyond its sides, and each would be one more blended layer on every pixel. A
// transparent mesh stays two-sided, its far side showing through its near one. An opaque
// closed mesh hides its faces turned away behind its others: a software GL would still set up
// and depth-test every one of them. Merged scenery stays two-sided: it holds open meshes too.
void GlScenePass::CullBackFacesFor(const DrawItem& item, bool blended) {
    const bool oneSided =
        item.batch == nullptr && (blended ? item.renderer->material.water : item.mesh->closed);
    if (!oneSided) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A mirroring transform turns its triangles' winding over on the screen.
    glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0F ? GL_CW : GL_CCW);
}

void GlScenePass::DrawMesh(const DrawItem& item) {
    const GpuMesh& gpu = GpuOf(item);
    if (item.batch != nullptr) {
        // Already in world space, coloured per vertex.
        const LitUniforms& u = UseShading(ShadingOf(item), false);
        GlProgram::Set(u.model, Mat4(1.0F));
        GlProgram::Set(u.normalMatrix, glm::mat3(1.0F));
    } else {
        const Material& m = item.renderer->material;
        const LitUniforms& u = UseShading(ShadingOf(item), false);
        GlProgram::Set(u.model, item.model);
        GlProgram::Set(u.normalMatrix, glm::inverseTranspose(glm::mat3(item.model)));
        const Color color = ColorOf(m);
        glVertexAttrib4f(2, color.r, color.g, color.b, color.a);
    }
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlScenePass::DrawMeshes(const std::vector<DrawItem>& items, const DrawRun& run,
                             size_t& instance) {
    const DrawItem& first = items[run.first];
    if (!run.instanced()) {
        DrawMesh(first);
        return;
    }
    UseShading(ShadingOf(first), true);
    DrawInstanced(*first.mesh, run, instance);
}

}  // namespace engine

#include "engine/render/GlScenePass.h"

#include <epoxy/gl.h>

#include <vector>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPlan.h"
#include "engine/render/SkySettings.h"

namespace engine {
namespace {

constexpr int kShadowMapSize = 2048;

constexpr const char* kLitVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform int uWater;
uniform float uTime;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = normalize(uNormalMatrix * aNormal);
    if (uWater == 1 && normal.y > 0.5) {
        // Two slow crossing swells: enough to read as water without hiding what floats on it.
        world.y += 0.07 * sin(world.x * 0.8 + uTime * 1.4) + 0.05 * sin(world.z * 0.6 - uTime);
    }
    vWorld = world.xyz;
    vNormal = normal;
    vLight = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
uniform vec4 uColor;
uniform int uLit;
uniform int uWater;
uniform float uTime;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end
uniform vec3 uSkyColor;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Sunlit(vec3 normal) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0)))) {
        return 1.0;
    }
    float slope = 1.0 - max(dot(normal, uSunDirection), 0.0);
    float bias = 0.0008 + 0.002 * slope;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - bias));
        }
    }
    return sum / 9.0;
}

void main() {
    vec3 normal = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    vec3 color = uColor.rgb;
    float alpha = uColor.a;
    if (uWater == 1) {
        if (normal.y > 0.5) {
            normal = normalize(vec3(0.12 * cos(vWorld.x * 1.7 + uTime * 1.9), 1.0,
                                    0.12 * cos(vWorld.z * 1.3 - uTime * 1.5)));
        }
        float fresnel = pow(1.0 - max(dot(normal, toEye), 0.0), 3.0);
        float light = max(dot(normal, uSunDirection), 0.0) * Sunlit(normal);
        color = color * (uAmbient + uSunColor * light) ;
        color = mix(color, uSkyColor, 0.55 * fresnel);
        vec3 halfway = normalize(uSunDirection + toEye);
        color += uSunColor * pow(max(dot(normal, halfway), 0.0), 80.0) * 0.6;
        alpha = clamp(alpha + 0.35 * fresnel, 0.0, 1.0);
    } else if (uLit == 1) {
        float light = max(dot(normal, uSunDirection), 0.0) * Sunlit(normal);
        color = color * (uAmbient + uSunColor * light);
    }
    float fog = clamp((length(uEye - vWorld) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), alpha);
}
)";

constexpr const char* kDepthVertex = R"(#version 330 core
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the whole viewport; each pixel finds its view ray's height above the
// horizon to pick its place in the gradient.
constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vClip;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vClip = corner * 2.0 - 1.0;
    gl_Position = vec4(vClip, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vClip;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vClip, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
    vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = clamp(ray.y, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uTop, pow(up, 0.5)), 1.0);
}
)";

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

GlScenePass::GlScenePass()
    : _lit(std::make_unique<GlProgram>("lit", kLitVertex, kLitFragment)),
      _depth(std::make_unique<GlProgram>("shadow", kDepthVertex, kDepthFragment)),
      _sky(std::make_unique<GlProgram>("sky", kSkyVertex, kSkyFragment)) {
    const GlProgram& p = *_lit;
    _u = {p.Uniform("uModel"),          p.Uniform("uNormalMatrix"),
          p.Uniform("uViewProjection"), p.Uniform("uLightViewProjection"),
          p.Uniform("uColor"),          p.Uniform("uLit"),
          p.Uniform("uWater"),          p.Uniform("uTime"),
          p.Uniform("uSunDirection"),   p.Uniform("uSunColor"),
          p.Uniform("uAmbient"),        p.Uniform("uEye"),
          p.Uniform("uFogColor"),       p.Uniform("uFog"),
          p.Uniform("uSkyColor"),       p.Uniform("uShadowMap")};
    _depthModel = _depth->Uniform("uModel");
    _depthLightViewProjection = _depth->Uniform("uLightViewProjection");
    _skyInverse = _sky->Uniform("uInverseViewProjection");
    _skyTop = _sky->Uniform("uTop");
    _skyHorizon = _sky->Uniform("uHorizon");

    glGenVertexArrays(1, &_emptyVao);
    glGenTextures(1, &_shadowMap);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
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
        glDeleteBuffers(2, gpu.buffers);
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

const GlScenePass::GpuMesh& GlScenePass::Upload(const Mesh& mesh) {
    auto [it, added] = _meshes.try_emplace(&mesh);
    GpuMesh& gpu = it->second;
    if (!added) {
        return gpu;
    }
    std::vector<float> vertices;
    vertices.reserve(mesh.vertexCount() * 6);
    for (size_t i = 0; i < mesh.vertexCount(); ++i) {
        const Vec3& p = mesh.positions[i];
        const Vec3& n = mesh.normals[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(2, gpu.buffers);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(6 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.indices.size());
    return gpu;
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
                      const std::map<std::string, RenderTexture, std::less<>>& textures) {
    ForgetRemovedTargets(textures);
    int calls = 0;
    glDisable(GL_CULL_FACE);
    for (const CameraPass& pass : plan.passes()) {
        calls += DrawShadowMap(pass);
        const auto framebuffer = pass.target != nullptr ? TargetFor(*pass.target).framebuffer : 0U;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        calls += DrawCamera(pass, sky, time);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.width, window.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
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
    _depth->Use();
    GlProgram::Set(_depthLightViewProjection, pass.lightViewProjection);
    for (const DrawItem& item : pass.shadowCasters) {
        const GpuMesh& gpu = Upload(*item.mesh);
        GlProgram::Set(_depthModel, item.model);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return static_cast<int>(pass.shadowCasters.size());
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
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    int calls = 0;
    const Mat4 viewProjection = pass.projection * pass.view;
    const Color& top = pass.camera->backgroundColor;
    if (pass.drawsSky) {
        glClearColor(top.r, top.g, top.b, top.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        _sky->Use();
        GlProgram::Set(_skyInverse, glm::inverse(viewProjection));
        GlProgram::Set(_skyTop, Rgb(top));
        GlProgram::Set(_skyHorizon, Rgb(sky.horizonColor));
        glBindVertexArray(_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++calls;
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    _lit->Use();
    GlProgram::Set(_u.viewProjection, viewProjection);
    GlProgram::Set(_u.lightViewProjection, pass.lightViewProjection);
    GlProgram::Set(_u.time, time);
    GlProgram::Set(_u.sunDirection, -glm::normalize(sky.sunDirection));
    GlProgram::Set(_u.sunColor, Rgb(sky.sunColor));
    GlProgram::Set(_u.ambient, Rgb(sky.ambientColor));
    GlProgram::Set(_u.eye, pass.eye);
    GlProgram::Set(_u.fogColor, Rgb(sky.horizonColor));
    GlProgram::Set(_u.fog, Vec2(sky.fogStart, sky.fogEnd));
    GlProgram::Set(_u.skyColor, glm::mix(Rgb(sky.horizonColor), Rgb(top), 0.5F));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    GlProgram::Set(_u.shadowMap, 0);

    glDisable(GL_BLEND);
    for (const DrawItem& item : pass.opaque) {
        DrawMesh(item);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : pass.blended) {
        DrawMesh(item);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    return calls + static_cast<int>(pass.opaque.size() + pass.blended.size());
}

void GlScenePass::DrawMesh(const DrawItem& item) {
    const Material& m = item.renderer->material;
    const GpuMesh& gpu = Upload(*item.mesh);
    GlProgram::Set(_u.model, item.model);
    GlProgram::Set(_u.normalMatrix, glm::inverseTranspose(glm::mat3(item.model)));
    GlProgram::Set(_u.color, m.blended() ? m.color : Color(Vec3(m.color), 1.0F));
    GlProgram::Set(_u.lit, m.lit ? 1 : 0);
    GlProgram::Set(_u.water, m.water ? 1 : 0);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine

/*
 * Draws one frame's UI items as textured triangles in OpenGL. Draw is the entry point: on first
 * use it runs Start, which makes the atlases, the quad builder, the shader program and the
 * buffers. After that, each frame goes from items to _batch, then changed atlas rows and the batch
 * go to the GPU, and DrawBatch issues the calls. Texture units are fixed across the code: 0 for
 * sprites, 1 for glyphs, 2 for render textures. Release deletes the GL objects and must run while
 * the context is current.
 */
#include "engine/render/GlUiPass.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/UiQuadBuilder.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aTexture;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vTexture;
void main() {
    vUv = aUv;
    vColor = aColor;
    vTexture = int(aTexture + 0.5);
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The selector picks the source: 1 sprites, 2 glyphs, 3 a render texture, anything else the plain
// vertex colour. Glyph texels hold coverage in the red channel only, so they scale the alpha and
// leave the text colour alone.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vTexture;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
uniform sampler2D uRender;
out vec4 fragColor;
void main() {
    if (vTexture == 3) {
        fragColor = texture(uRender, vUv) * vColor;
    } else if (vTexture == 1) {
        fragColor = texture(uSprites, vUv) * vColor;
    } else if (vTexture == 2) {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
    } else {
        fragColor = vColor;
    }
}
)";

// The info log is read before the shader is deleted, since the log goes with it. A log longer than
// the buffer is cut at 1023 characters.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        glDeleteShader(shader);
        throw RenderError(std::string("The UI shader does not compile: ") + log);
    }
    return shader;
}

GLuint Link() {
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // While attached, the shaders are only flagged for deletion; GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        glDeleteProgram(program);
        throw RenderError(std::string("The UI shader does not link: ") + log);
    }
    return program;
}

// A resource path's file under root, as Resources finds it: nothing outside the root.
ResourceLocator LocatorUnder(std::filesystem::path root) {
    // Root is captured by value because the locator is copied into both atlases and outlives this
    // call.
    return [root = std::move(root)](std::string_view path,
                                    std::string_view ext) -> std::optional<std::filesystem::path> {
        // An empty root would make the path relative to the working directory, so nothing is found
        // instead.
        if (root.empty()) {
            return std::nullopt;
        }
        const std::filesystem::path relative(std::string(path) + std::string(ext));
        // Joining an absolute path with operator/ would discard root entirely.
        if (relative.is_absolute()) {
            return std::nullopt;
        }
        // Compares whole components: "a..b/c" passes, while "a/../b" is refused even though it
        // would stay under root.
        for (const auto& part : relative) {
            if (part == "..") {
                return std::nullopt;
            }
        }
        std::error_code ec;
        std::filesystem::path file = root / relative;
        // The error_code overload turns a file system error into "not found" instead of an
        // exception.
        if (!std::filesystem::is_regular_file(file, ec)) {
            return std::nullopt;
        }
        return file;
    };
}

// Creates the texture name only once, so a regrown atlas keeps its name. The texture is left bound
// to the active unit, which Upload needs for glTexImage2D.
void MakeTexture(GLuint& texture) {
    if (texture == 0) {
        glGenTextures(1, &texture);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // There are no mipmaps, and GL's default minifying filter expects them; without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Sends the rows of image that changed (all of it when the texture is new or the image grew).
void Upload(GLuint& texture, int& generation, AtlasImage& image) {
    const GLenum format = image.channels() == 1 ? GL_RED : GL_RGBA;
    const GLint internal = image.channels() == 1 ? GL_R8 : GL_RGBA8;
    // Rows are tightly packed, while GL's default assumes each starts on a 4-byte boundary, which
    // would skew a one-channel image whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new generation calls for new storage, as glTexSubImage2D cannot resize a texture.
    if (texture == 0 || generation != image.generation()) {
        MakeTexture(texture);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, image.width(), image.height(), 0, format,
                     GL_UNSIGNED_BYTE, image.pixels().data());
        generation = image.generation();
        image.ClearDirty();
        return;
    }
    if (image.dirtyBegin() < image.dirtyEnd()) {
        glBindTexture(GL_TEXTURE_2D, texture);
        // Whole rows are sent, so only the start needs computing. For a one-channel image 1024
        // wide with dirty rows 10 to 30 (end excluded), the offset is 10240 bytes and 20 rows go
        // up.
        const size_t offset =
            static_cast<size_t>(image.dirtyBegin()) * image.width() * image.channels();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, image.dirtyBegin(), image.width(),
                        image.dirtyEnd() - image.dirtyBegin(), format, GL_UNSIGNED_BYTE,
                        image.pixels().data() + offset);
        image.ClearDirty();
    }
}

}  // namespace

GlUiPass::GlUiPass() = default;

// Defined here because the header only forward-declares the atlas and builder types, and
// unique_ptr needs them complete to delete them.
GlUiPass::~GlUiPass() = default;

// Without a Resources server the root stays empty and the locator finds nothing, which leaves text
// to the glyph atlas's system font. The builder is made from both atlases, so they come first.
void GlUiPass::Start(World& world) {
    std::filesystem::path root;
    if (auto* resources = world.GetServer<Resources>()) {
        root = resources->root();
    }
    ResourceLocator locate = LocatorUnder(root);
    _sprites = std::make_unique<SpriteAtlas>(locate);
    _glyphs = std::make_unique<GlyphAtlas>(
        [locate](std::string_view font) { return locate(font, ".ttf"); });
    _builder = std::make_unique<UiQuadBuilder>(*_sprites, *_glyphs);

    _program = Link();
    // glUniform1i writes to the program in use, so the program must be bound before the sampler
    // units are set.
    glUseProgram(_program);
    _screenUniform = glGetUniformLocation(_program, "uScreen");
    glUniform1i(glGetUniformLocation(_program, "uSprites"), 0);
    glUniform1i(glGetUniformLocation(_program, "uGlyphs"), 1);
    glUniform1i(glGetUniformLocation(_program, "uRender"), 2);

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array records this index buffer binding, so UploadBatch can fill the buffer
    // without binding it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    // Attribute numbers match the layout locations in the vertex shader. The counts 2, 2, 4 and 1
    // require the floats after x, u and r to follow each other directly in UiVertex.
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, texture)));
    glBindVertexArray(0);
}

void GlUiPass::Draw(World& world, const std::vector<UiDrawItem>& items, WindowSize size) {
    auto* ui = world.GetServer<UiServer>();
    if (ui == nullptr || _failed || size.width <= 0 || size.height <= 0) {
        return;
    }
    // Start sets _builder before it links the shaders, so after a failed start _builder alone
    // would look ready; _failed is what stops later frames from drawing or retrying.
    if (!_builder) {
        try {
            Start(world);
        } catch (const RenderError& e) {
            EngineLog::Error(std::string("The UI is not drawn: ") + e.what());
            _failed = true;
            return;
        }
    }
    _builder->UseRenderTextures(world.GetServer<RenderServer>());
    // Building precedes the uploads below so that whatever it adds to the atlases reaches the
    // textures in this same frame.
    _builder->Build(items, _batch);
    if (_batch.indices.empty()) {
        return;
    }
    // Positions are in the UI's own screen units, which may differ from the viewport: a 800x600 UI
    // screen in a 1600x1200 viewport is drawn at twice the size. A screen without a size falls
    // back to pixels.
    const ScreenInfo& screen = ui->screen();
    const float screenW = screen.width > 0 ? static_cast<float>(screen.width) : size.width;
    const float screenH = screen.height > 0 ? static_cast<float>(screen.height) : size.height;

    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean cull = glIsEnabled(GL_CULL_FACE);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE for the source so that an opaque target stays opaque: 0.5 over 1.0 gives
    // 0.5 + 0.5 = 1.0, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, size.width, size.height);

    glUseProgram(_program);
    glUniform2f(_screenUniform, screenW, screenH);
    glActiveTexture(GL_TEXTURE0);
    Upload(_spriteTexture, _spriteGeneration, _sprites->image());
    // Upload binds nothing when the atlas is unchanged, so the texture is bound here regardless.
    glBindTexture(GL_TEXTURE_2D, _spriteTexture);
    glActiveTexture(GL_TEXTURE1);
    Upload(_glyphTexture, _glyphGeneration, _glyphs->image());
    glBindTexture(GL_TEXTURE_2D, _glyphTexture);
    glActiveTexture(GL_TEXTURE0);

    // Must be bound before UploadBatch, whose index upload goes to the buffer recorded in this
    // vertex array.
    glBindVertexArray(_vao);
    UploadBatch();
    DrawBatch();
    glBindVertexArray(0);
    glUseProgram(0);

    if (depth == GL_TRUE) {
        glEnable(GL_DEPTH_TEST);
    }
    if (cull == GL_TRUE) {
        glEnable(GL_CULL_FACE);
    }
    if (blend == GL_FALSE) {
        glDisable(GL_BLEND);
    }
}

void GlUiPass::DrawBatch() {
    // Without separate draws, the whole index list goes out in one call and unit 2 is left
    // untouched.
    if (_batch.draws.empty()) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_batch.indices.size()), GL_UNSIGNED_INT,
                       nullptr);
        return;
    }
    glActiveTexture(GL_TEXTURE2);
    for (size_t i = 0; i < _batch.draws.size(); ++i) {
        const UiDraw& draw = _batch.draws[i];
        glBindTexture(GL_TEXTURE_2D, draw.renderTexture);
        // GL wants a byte offset into the index buffer, passed as a pointer: firstIndex 600
        // becomes 2400.
        const size_t offset = static_cast<size_t>(draw.firstIndex) * sizeof(uint32_t);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_batch.IndexCountOf(i)), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(offset));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void GlUiPass::UploadBatch() {
    const size_t vertexBytes = _batch.vertices.size() * sizeof(UiVertex);
    const size_t indexBytes = _batch.indices.size() * sizeof(uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Reserves twice what is needed, so small growth costs no reallocation: a first batch of 1000
    // bytes reserves 2000, and a later one of 1500 fits. The buffer keeps its name, so the
    // attribute setup from Start still holds.
    if (vertexBytes > _vboBytes) {
        _vboBytes = vertexBytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes),
                    _batch.vertices.data());
    if (indexBytes > _eboBytes) {
        _eboBytes = indexBytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_eboBytes), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                    _batch.indices.data());
}

void GlUiPass::Release() {
    if (_program != 0) {
        glDeleteProgram(_program);
        glDeleteVertexArrays(1, &_vao);
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ebo);
    }
    if (_spriteTexture != 0) {
        glDeleteTextures(1, &_spriteTexture);
    }
    if (_glyphTexture != 0) {
        glDeleteTextures(1, &_glyphTexture);
    }
    // Zeroed names keep a second Release from deleting anything, and zeroed sizes make the next
    // UploadBatch allocate storage. The generations can stay, since Upload treats texture 0 as
    // new.
    _program = _vao = _vbo = _ebo = _spriteTexture = _glyphTexture = 0;
    _vboBytes = _eboBytes = 0;
    // The builder goes before the atlases it was made from. With it null, the next Draw runs Start
    // again.
    _builder.reset();
    _glyphs.reset();
    _sprites.reset();
}

}  // namespace engine

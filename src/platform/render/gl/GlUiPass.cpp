/*
 * Draws the UI canvases in one pass over the finished picture. Create makes the buffers, the
 * vertex layout and the atlas texture; Draw has the geometry built on the CPU, uploads it once and
 * issues an indexed draw per batch. Use supplies the shader variant a batch asks for and builds it
 * on first need, so a rarely seen icon costs nothing until it appears. Destroy needs a live
 * context, while Forget merely drops the names.
 */
#include "platform/render/gl/GlUiPass.h"

#include <cstddef>
#include <string>

#include "platform/render/gl/ShaderSources.h"

namespace engine::gl {

bool UiPass::Create(const Api& gl, const FontAtlas& atlas) {
    if (!Use(gl, 0)) return false;  // the plain variant is always needed; fail early without it

    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &vbo_);
    gl.GenBuffers(1, &ibo_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this index buffer binding, so it must be made while vao_ is bound.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    struct Attr {
        GLint size;
        size_t offset;
    };
    // The position in this list is the attribute's location in the shader, so the order must match
    // the shader's inputs. All fields are floats inside UiVertex.
    const Attr attrs[] = {{2, offsetof(UiVertex, x)},     {2, offsetof(UiVertex, localX)},
                          {2, offsetof(UiVertex, halfW)}, {4, offsetof(UiVertex, r)},
                          {4, offsetof(UiVertex, shape)}, {2, offsetof(UiVertex, u)},
                          {4, offsetof(UiVertex, clipX0)}};
    for (GLuint i = 0; i < 7; ++i) {
        gl.EnableVertexAttribArray(i);
        gl.VertexAttribPointer(i, attrs[i].size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                               reinterpret_cast<void*>(attrs[i].offset));
    }
    gl.BindVertexArray(0);

    gl.GenTextures(1, &atlasTexture_);
    gl.BindTexture(GL_TEXTURE_2D, atlasTexture_);
    // The atlas has one byte per texel. With the default alignment of 4, rows of width 101 would
    // be read as if they were 104 bytes apart.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (atlas.baked())
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                      atlas.pixels().data());
    else {
        // A single zero texel keeps the texture complete when there is no baked atlas.
        const uint8_t empty = 0;
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
    }
    // Back to GL's default, which other uploads may expect.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return gl.GetError() == GL_NO_ERROR;
}

// Returns the variant ready for use, or null if it cannot be built. `program` must be a valid
// index into variants_. The failure is remembered until Forget, so the build is not repeated each
// frame.
UiPass::Variant* UiPass::Use(const Api& gl, int program) {
    Variant& v = variants_[static_cast<size_t>(program)];
    if (v.program.id()) return &v;
    if (v.failed) return nullptr;
    std::string defines = "#define FB_ICON " + std::to_string(program) + "\n";
    if (!v.program.Build(gl, "ui", shaders::kUiVertex, shaders::kUiFragment, defines)) {
        v.failed = true;  // logged once; its sprites are skipped
        return nullptr;
    }
    v.canvas = v.program.Uniform(gl, "uCanvas");
    v.atlas = v.program.Uniform(gl, "uAtlas");
    v.atlasSize = v.program.Uniform(gl, "uAtlasSize");
    v.distScale = v.program.Uniform(gl, "uAtlasDistScale");
    return &v;
}

void UiPass::Destroy(const Api& gl) {
    for (Variant& v : variants_) v.program.Destroy(gl);
    if (vao_) gl.DeleteVertexArrays(1, &vao_);
    if (vbo_) gl.DeleteBuffers(1, &vbo_);
    if (ibo_) gl.DeleteBuffers(1, &ibo_);
    if (atlasTexture_) gl.DeleteTextures(1, &atlasTexture_);
    Forget();
}

// Resetting the variants also clears their failure marks, so a new context tries them all again.
void UiPass::Forget() {
    for (Variant& v : variants_) v = Variant{};
    vao_ = vbo_ = ibo_ = atlasTexture_ = 0;
}

// Returns the number of draw calls made. Depth writes are still off afterwards; the backend's
// Render turns them on before its next clear.
int UiPass::Draw(const Api& gl, const std::vector<UiCanvas>& canvases, const FontSet* fonts, const FontAtlas& atlas) {
    geometry_.Build(canvases, fonts, &atlas);
    // Leaves before any GL state is touched.
    if (geometry_.batches().empty()) return 0;

    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, atlasTexture_);

    // Bound before the index buffer, so that the binding below lands in this vertex array.
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry_.vertices().size() * sizeof(UiVertex)),
                  geometry_.vertices().data(), GL_STREAM_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry_.indices().size() * sizeof(uint32_t)),
                  geometry_.indices().data(), GL_STREAM_DRAW);
    int calls = 0;
    for (const UiBatch& b : geometry_.batches()) {
        Variant* v = Use(gl, b.program);
        // Skips just this batch; the others still draw.
        if (!v) continue;
        gl.UseProgram(v->program.id());
        gl.Uniform1i(v->atlas, 0);
        // An unbaked atlas may have no size, so 1 is the least the shader gets, here and for the
        // canvas.
        gl.Uniform2f(v->atlasSize, static_cast<float>(std::max(atlas.width(), 1)),
                     static_cast<float>(std::max(atlas.height(), 1)));
        gl.Uniform1f(v->distScale, FontAtlas::kDistScale);
        gl.Uniform2f(v->canvas, std::max(b.canvasSize.x, 1.0f), std::max(b.canvasSize.y, 1.0f));
        // The last argument is an offset in bytes: firstIndex 6 becomes 24.
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
        ++calls;
    }
    gl.BindVertexArray(0);
    gl.Disable(GL_BLEND);
    return calls;
}

}  // namespace engine::gl

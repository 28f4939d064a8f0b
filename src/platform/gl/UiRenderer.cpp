// GL side of the UI pass: one shader, one streamed vertex buffer, a texture per
// glyph page and per picture, re-uploaded when their version changes.
#include "platform/gl/UiRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <map>

#include "platform/Log.h"
#include "platform/gl/UiPainter.h"

namespace sr::gl {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 0: colour times an RGBA texture (plain quads use a white texel).
// Mode 1: glyph coverage in the red channel scales the colour's alpha.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uMode == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

GLuint compile(GLenum kind, const char* src, std::string& log) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint makeTexture(GLint internal, GLenum format, int w, int h, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    return t;
}

struct Texture {
    GLuint id = 0;
    int version = -1;
};

// The GL state the pass changes, put back afterwards so the 3D pass finds its own.
struct SavedState {
    GLboolean depth, cull, blend, scissor, stencil, depthMask;
    GLint program, vao, buffer, texture, activeTexture, unpack, viewport[4];
    GLint srcRgb, dstRgb, srcAlpha, dstAlpha, eqRgb, eqAlpha;
    void save() {
        depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND);
        scissor = glIsEnabled(GL_SCISSOR_TEST), stencil = glIsEnabled(GL_STENCIL_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb), glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha), glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &eqRgb), glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &eqAlpha);
    }
    static void set(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }
    void restore() const {
        set(GL_DEPTH_TEST, depth), set(GL_CULL_FACE, cull), set(GL_BLEND, blend);
        set(GL_SCISSOR_TEST, scissor), set(GL_STENCIL_TEST, stencil);
        glDepthMask(depthMask);
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vao));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb), static_cast<GLenum>(srcAlpha),
                            static_cast<GLenum>(dstAlpha));
        glBlendEquationSeparate(static_cast<GLenum>(eqRgb), static_cast<GLenum>(eqAlpha));
    }
};

}  // namespace

struct UiRenderer::Impl {
    Engine& engine;
    text::FontSet fonts;
    UiPainter painter{engine, fonts};
    UiDrawList list;
    int viewportW = 0, viewportH = 0;
    bool ready = false, failed = false;
    GLuint program = 0, vao = 0, vbo = 0, white = 0;
    GLint uScreen = -1, uMode = -1, uTexture = -1;
    std::vector<Texture> pages;
    std::map<std::string, Texture, std::less<>> pictures;

    Impl(Engine& e, std::vector<std::string> dirs) : engine(e), fonts(std::move(dirs)) {}

    ~Impl() {
        if (!ready) return;
        for (Texture& t : pages) glDeleteTextures(1, &t.id);
        for (auto& [name, t] : pictures) glDeleteTextures(1, &t.id);
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
    }

    bool init() {
        std::string why;
        GLuint vs = compile(GL_VERTEX_SHADER, kVertex, why), fs = vs ? compile(GL_FRAGMENT_SHADER, kFragment, why) : 0;
        if (!vs || !fs) {
            logLine("ui renderer: shader did not compile (" + why + "); no UI is drawn");
            return false;
        }
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            logLine("ui renderer: shader did not link; no UI is drawn");
            return false;
        }
        uScreen = glGetUniformLocation(program, "uScreen");
        uMode = glGetUniformLocation(program, "uMode");
        uTexture = glGetUniformLocation(program, "uTexture");
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const GLsizei stride = sizeof(UiVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, r)));
        const unsigned char texel[4] = {255, 255, 255, 255};
        white = makeTexture(GL_RGBA8, GL_RGBA, 1, 1, texel);
        return true;
    }

    GLuint glyphPage(int page) {
        if (page >= static_cast<int>(pages.size())) pages.resize(static_cast<size_t>(page) + 1);
        Texture& t = pages[static_cast<size_t>(page)];
        const text::GlyphAtlas& atlas = fonts.atlas();
        if (t.version != atlas.pageVersion(page)) {
            constexpr int n = text::GlyphAtlas::kPageSize;
            if (!t.id) t.id = makeTexture(GL_R8, GL_RED, n, n, atlas.pagePixels(page));
            else {
                glBindTexture(GL_TEXTURE_2D, t.id);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, n, n, GL_RED, GL_UNSIGNED_BYTE, atlas.pagePixels(page));
            }
            t.version = atlas.pageVersion(page);
        }
        return t.id;
    }

    GLuint picture(const std::string& name) {
        const UiPicture* p = UiPictures::find(name);
        if (!p) return white;
        Texture& t = pictures[name];
        if (t.version != p->version) {
            if (t.id) glDeleteTextures(1, &t.id);
            t.id = makeTexture(GL_RGBA8, GL_RGBA, p->width, p->height, p->rgba.data());
            t.version = p->version;
        }
        return t.id;
    }

    void render() {
        painter.paint(list);
        if (list.vertices.empty() || failed) return;
        SavedState saved;
        saved.save();
        if (!ready && !(ready = init())) {
            failed = true;
            saved.restore();
            return;
        }
        const Display& d = engine.display();
        const int vw = viewportW > 0 ? viewportW : d.width, vh = viewportH > 0 ? viewportH : d.height;
        glViewport(0, 0, vw, vh);
        glDisable(GL_DEPTH_TEST), glDisable(GL_CULL_FACE), glDisable(GL_SCISSOR_TEST), glDisable(GL_STENCIL_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glActiveTexture(GL_TEXTURE0);

        // Textures first: uploads between draws would stall llvmpipe's queue.
        std::vector<GLuint> textures(list.batches.size());
        for (size_t i = 0; i < list.batches.size(); ++i) {
            const UiBatch& b = list.batches[i];
            textures[i] = b.texture == UiTexture::Glyphs ? glyphPage(b.page)
                        : b.texture == UiTexture::Picture ? picture(b.picture)
                                                          : white;
        }
        glUseProgram(program);
        glUniform2f(uScreen, static_cast<float>(d.width > 0 ? d.width : vw), static_cast<float>(d.height > 0 ? d.height : vh));
        glUniform1i(uTexture, 0);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
                     GL_STREAM_DRAW);
        int mode = -1;
        for (size_t i = 0; i < list.batches.size(); ++i) {
            const UiBatch& b = list.batches[i];
            const int m = b.texture == UiTexture::Glyphs ? 1 : 0;
            if (m != mode) glUniform1i(uMode, mode = m);
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            glDrawArrays(GL_TRIANGLES, b.firstVertex, b.vertexCount);
        }
        saved.restore();
    }
};

UiRenderer::UiRenderer(Engine& engine) : UiRenderer(engine, text::standardFontDirs()) {}
UiRenderer::UiRenderer(Engine& engine, std::vector<std::string> fontDirs)
    : impl_(std::make_unique<Impl>(engine, std::move(fontDirs))) {}
UiRenderer::~UiRenderer() = default;

void UiRenderer::setViewport(int width, int height) {
    impl_->viewportW = width;
    impl_->viewportH = height;
}

void UiRenderer::render() { impl_->render(); }
bool UiRenderer::textAvailable() const { return impl_->fonts.available(); }
int UiRenderer::lastVertexCount() const { return static_cast<int>(impl_->list.vertices.size()); }
int UiRenderer::lastBatchCount() const { return static_cast<int>(impl_->list.batches.size()); }

}  // namespace sr::gl

// GL side of the UI pass: two shaders (textured, and plain for the white
// texture's batches), one streamed vertex buffer, a texture per glyph page and
// per picture, re-uploaded when their version changes.
#include "platform/gl/UiRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <map>

#include "platform/Log.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/UiGlResources.h"
#include "platform/gl/UiPainter.h"

namespace sr::gl {

using namespace uigl;

// Turns the painter's draw list into GL draws. Each frame render() has the painter refill list,
// resolves every batch to a texture, streams the vertices into one buffer and draws the batches in
// list order, so later ones land on top. GL objects come from init(), reached through prepare() or
// the first render() with something to draw; ready and failed keep it to one attempt. Both paths
// bracket their GL work with SavedState, and the public class only forwards here.
struct UiRenderer::Impl {
    Engine& engine;
    text::FontSet fonts;
    // Must stay declared after engine and fonts: members are initialised in declaration order and
    // the painter keeps references to both.
    UiPainter painter{engine, fonts};
    UiDrawList list;
    int viewportW = 0, viewportH = 0;
    // Both stay false until init() has been tried; then exactly one is true, and a failure is
    // final.
    bool ready = false, failed = false;
    GlProgram program, plain;
    GLuint vao = 0, vbo = 0, white = 0;
    GLint uScreen = -1, uMode = -1, uTexture = -1, uPlainScreen = -1;
    std::vector<Texture> pages;
    std::map<std::string, Texture, std::less<>> pictures;

    Impl(Engine& e, std::vector<std::string> dirs) : engine(e), fonts(std::move(dirs)) {}

    ~Impl() {
        // Names are generated only once both programs have built, so without ready there is
        // nothing to delete.
        if (!ready) return;
        for (Texture& t : pages) glDeleteTextures(1, &t.id);
        for (auto& [name, t] : pictures) glDeleteTextures(1, &t.id);
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
    }

    bool init() {
        // Both programs build before any name is generated, so a false return leaves no buffer or
        // texture behind.
        if (!program.build("UI", vertexSource(), fragmentSource()) ||
            !plain.build("plain UI", vertexSource(), plainFragmentSource())) {
            logLine("ui renderer: no UI is drawn");
            return false;
        }
        uScreen = program.loc("uScreen");
        uMode = program.loc("uMode");
        uTexture = program.loc("uTexture");
        uPlainScreen = plain.loc("uScreen");
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Eight floats make 32 bytes: position at 0, texture coordinates at 8, colour at 16. The
        // vertex array remembers this layout and its buffer, so a change to UiVertex must be
        // matched here.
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
        // Pages may be asked for out of order: page 2 on an empty vector makes three entries, and
        // the first two keep no texture until requested.
        if (page >= static_cast<int>(pages.size())) pages.resize(static_cast<size_t>(page) + 1);
        Texture& t = pages[static_cast<size_t>(page)];
        const text::GlyphAtlas& atlas = fonts.atlas();
        // A changed page is uploaded whole, into the same texture, because its size is fixed.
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
        // An unknown name draws with the white texel and adds no cache entry.
        if (!p) return white;
        Texture& t = pictures[name];
        // A new version may differ in size, so the texture is replaced rather than updated in
        // place.
        if (t.version != p->version) {
            if (t.id) glDeleteTextures(1, &t.id);
            t.id = makeTexture(GL_RGBA8, GL_RGBA, p->width, p->height, p->rgba.data());
            t.version = p->version;
        }
        return t.id;
    }

    void prepare() {
        if (ready || failed) return;
        SavedState saved;
        saved.save();
        failed = !(ready = init());
        saved.restore();
    }

    void render() {
        painter.paint(list);
        // Painting comes first, so the list and its counts are renewed even when nothing is drawn.
        if (list.vertices.empty() || failed) return;
        SavedState saved;
        saved.save();
        if (!ready && !(ready = init())) {
            failed = true;
            saved.restore();
            return;
        }
        const Display& d = engine.display();
        // Each axis falls back to the display size by itself when its viewport value is zero or
        // less.
        const int vw = viewportW > 0 ? viewportW : d.width, vh = viewportH > 0 ? viewportH : d.height;
        glViewport(0, 0, vw, vh);
        glDisable(GL_DEPTH_TEST), glDisable(GL_CULL_FACE), glDisable(GL_SCISSOR_TEST), glDisable(GL_STENCIL_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        // Alpha uses a source factor of one so coverage adds up: 0.5 over an opaque pixel gives
        // 0.5 + 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Glyph rows are single bytes with no padding; the default alignment of 4 would misread
        // widths not divisible by 4.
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
        // The shaders get the display size, the space the painter laid out in, not the viewport.
        // With a 1280 wide display and a 2560 wide viewport, uScreen is still 1280.
        const float sw = static_cast<float>(d.width > 0 ? d.width : vw), sh = static_cast<float>(d.height > 0 ? d.height : vh);
        plain.use();
        glUniform2f(uPlainScreen, sw, sh);
        program.use();
        glUniform2f(uScreen, sw, sh);
        glUniform1i(uTexture, 0);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
                     GL_STREAM_DRAW);
        // No batch uses mode -1, so the first textured one sets uMode. The value survives a switch
        // to the plain program, since uniforms belong to their program.
        int mode = -1;
        // Matches the program.use() above; the two must agree or the first batch could draw with
        // the wrong program.
        bool plainBound = false;
        for (size_t i = 0; i < list.batches.size(); ++i) {
            const UiBatch& b = list.batches[i];
            if (b.vertexCount == 0) continue;
            const bool isPlain = b.texture == UiTexture::White;
            if (isPlain != plainBound) {
                plainBound = isPlain;
                if (isPlain) plain.use();
                else program.use();
            }
            if (!isPlain) {
                const int m = b.texture == UiTexture::Glyphs ? 1 : 0;
                if (m != mode) glUniform1i(uMode, mode = m);
                glBindTexture(GL_TEXTURE_2D, textures[i]);
            }
            glDrawArrays(GL_TRIANGLES, b.firstVertex, b.vertexCount);
        }
        saved.restore();
    }
};

UiRenderer::UiRenderer(Engine& engine) : UiRenderer(engine, text::standardFontDirs()) {}
UiRenderer::UiRenderer(Engine& engine, std::vector<std::string> fontDirs)
    : impl_(std::make_unique<Impl>(engine, std::move(fontDirs))) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
UiRenderer::~UiRenderer() = default;

// Only stores the size; the next render() applies it.
void UiRenderer::setViewport(int width, int height) {
    impl_->viewportW = width;
    impl_->viewportH = height;
}

void UiRenderer::render() { impl_->render(); }
void UiRenderer::prepare() { impl_->prepare(); }
bool UiRenderer::textAvailable() const { return impl_->fonts.available(); }
int UiRenderer::lastVertexCount() const { return static_cast<int>(impl_->list.vertices.size()); }
int UiRenderer::lastBatchCount() const { return static_cast<int>(impl_->list.batches.size()); }

}  // namespace sr::gl

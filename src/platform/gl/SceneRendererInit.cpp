// The scene renderer's GL resources: programs, the ground-texture array, the
// shadow map's target and the particle buffer.
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/gl/GroundTextures.h"
#include "platform/gl/SceneRendererImpl.h"

namespace sr::gl {

GlProgram* SceneRenderer::Impl::variant(const char* name, const std::string& vs, const std::string& fs,
                                        const std::string& defines) {
    std::string key = std::string(name) + "\n" + defines;
    auto it = variants.find(key);
    if (it != variants.end()) return it->second.get();
    auto p = std::make_unique<GlProgram>();
    if (!p->build(name, vs, fs, defines)) p.reset();  // logged once; the draws it would do are skipped
    if (p) {
        p->use();
        p->set("uShadowMap", kUnitShadow);
        p->set("uGround", kUnitGround);
        p->set("uWeights0", kUnitWeights0);
        p->set("uWeights1", kUnitWeights1);
        glUseProgram(0);
    }
    return (variants[key] = std::move(p)).get();
}

namespace {
std::string define(const char* name, int value) { return "#define " + std::string(name) + " " + std::to_string(value) + "\n"; }

// An RGBA8 image of n x n texels (n even) at half the size, each texel the
// rounded mean of the 2 x 2 it covers: the box filter a GL mipmap is made with.
std::vector<uint8_t> halved(const std::vector<uint8_t>& src, int n) {
    const int h = n / 2;
    std::vector<uint8_t> out(static_cast<size_t>(h) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row0 = &src[static_cast<size_t>(2 * y) * n * 4];
        const uint8_t* row1 = row0 + static_cast<size_t>(n) * 4;
        uint8_t* o = &out[static_cast<size_t>(y) * h * 4];
        for (int x = 0; x < h; ++x)
            for (int c = 0; c < 4; ++c) {
                const int i = x * 8 + c;
                o[x * 4 + c] = static_cast<uint8_t>((row0[i] + row0[i + 4] + row1[i] + row1[i + 4] + 2) / 4);
            }
    }
    return out;
}
}  // namespace

GlProgram* SceneRenderer::Impl::meshProgram(SurfaceKind kind, int pointLights, int shadowMode, int sun) {
    if (sun < 0) sun = lights.haveSun ? 1 : 0;
    if (shadowMode < 0) shadowMode = sun ? shadow.mode : 0;
    return variant("mesh", shaders::meshVertex(), shaders::meshFragment(),
                   define("KIND", static_cast<int>(kind)) + define("SHADOW_MODE", shadowMode) + define("SUN", sun) +
                       define("POINT_LIGHTS", pointLights));
}

GlProgram* SceneRenderer::Impl::terrainProgram(bool eightLayers, int layerCount, int pointLights) {
    return variant("terrain", shaders::terrainVertex(), shaders::terrainFragment(),
                   std::string(eightLayers ? "#define LAYERS8 1\n" : "") +
                       (quality.groundTwoLayers && layerCount > 2 ? "#define TWO_LAYERS 1\n" : "") +
                       define("LAYER_COUNT", std::clamp(layerCount, 1, 8)) + define("SHADOW_MODE", shadow.mode) +
                       define("POINT_LIGHTS", pointLights));
}

bool SceneRenderer::Impl::init() {
    initTried = true;
    // The shared programs, and the plainest variants as a check that the sources compile here.
    bool built = shadowProg.build("shadow", shaders::shadowVertex(), shaders::shadowFragment()) &&
                 skyProg.build("sky", shaders::skyVertex(), shaders::skyFragment()) &&
                 sunProg.build("sun", shaders::sunVertex(), shaders::sunFragment()) &&
                 particleProg.build("particle", shaders::particleVertex(), shaders::particleFragment()) &&
                 upscaleProg.build("upscale", shaders::upscaleVertex(), shaders::upscaleFragment()) &&
                 meshProgram(SurfaceKind::Opaque, 0) && terrainProgram(false, 1, 0);
    if (!built) {
        logLine("SceneRenderer: shaders failed; only clearing the screen from now on");
        return false;
    }

    // Ground looks: one slice each, mipmapped, repeating. No anisotropic
    // filtering: llvmpipe stalls on it.
    glGenTextures(1, &groundArray);
    glBindTexture(GL_TEXTURE_2D_ARRAY, groundArray);
    const int size = 256;
    int levels = 0;
    for (int n = size; n >= 1; n /= 2) {
        glTexImage3D(GL_TEXTURE_2D_ARRAY, levels++, GL_RGBA8, n, n, kGroundLookCount, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The mip chain is halved here rather than by glGenerateMipmap, which on
    // llvmpipe draws every level of every slice through the blitter: some 150 ms
    // of the first frame, against about 2 ms for these loops.
    for (int look = 0; look < kGroundLookCount; ++look) {
        GroundImage img = takeGroundImage(static_cast<GroundLook>(look), size);
        std::vector<uint8_t> level = std::move(img.rgba);
        double alpha = 0;
        for (size_t i = 3; i < level.size(); i += 4) alpha += level[i];
        groundHeight[look] = level.empty() ? 0.5f : static_cast<float>(alpha / (255.0 * (level.size() / 4)));
        for (int n = size, mip = 0;; n /= 2, ++mip) {
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, mip, 0, 0, look, n, n, 1, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            if (n == 1) break;
            level = halved(level, n);
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Bilinear within the nearest mip level: trilinear costs llvmpipe twice the fetches.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);

    // A 1x1 lit shadow map stands in while shadows are off, so the sampler always
    // has a depth texture behind it.
    auto depthTexture = [](int n) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, n, n, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        return t;
    };
    dummyShadowTex = depthTexture(1);
    float one = 1.0f;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &one);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFbo);

    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    const GLsizei stride = 9 * sizeof(float);  // position + size, colour, age
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void SceneRenderer::Impl::release() {
    terrains.clear();
    variants.clear();
    drawnVariants.clear();
    meshesWarmed = false;
    GLuint textures[] = {groundArray, shadowTex, dummyShadowTex};
    for (GLuint t : textures)
        if (t) glDeleteTextures(1, &t);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    dropSceneBuffer();
    sceneWidth = sceneHeight = sceneSamples = 0;
    sceneAsked = -1;
    sceneMade = false;
    GLuint vaos[] = {emptyVao, particleVao};
    for (GLuint v : vaos)
        if (v) glDeleteVertexArrays(1, &v);
    if (particleVbo) glDeleteBuffers(1, &particleVbo);
    groundArray = shadowTex = dummyShadowTex = shadowFbo = emptyVao = particleVao = particleVbo = 0;
}

void SceneRenderer::Impl::sceneSize(int& w, int& h) const {
    float scale = std::clamp(quality.renderScale, 0.1f, 1.0f);
    // Below some 360 rows a scaled scene turns to mush while a small target is
    // cheap to fill anyway: small windows keep more of their pixels, up to all.
    constexpr float kFewestRows = 360.0f;
    if (height * scale < kFewestRows) scale = std::min(1.0f, kFewestRows / static_cast<float>(height));
    w = std::max(1, static_cast<int>(std::lround(width * scale)));
    h = std::max(1, static_cast<int>(std::lround(height * scale)));
}

bool SceneRenderer::Impl::bindSceneBuffer(int w, int h) {
    const int asked = std::max(0, quality.msaaSamples);
    if (depthAskedOf != targetFbo) {
        depthAskedOf = targetFbo;
        GLint bits = 0, type = GL_NONE;
        if (targetFbo == 0) {
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                                  &bits);
        } else {
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        }
        targetHasDepth = bits > 0 || type != GL_NONE;
    }
    if (asked == 0 && !quality.smoothEdges && w == width && h == height && targetHasDepth) return false;
    if (sceneMade && sceneWidth == w && sceneHeight == h && sceneAsked == asked) {
        if (!sceneFbo) return false;  // made before and refused
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        return true;
    }
    dropSceneBuffer();
    sceneMade = true;
    sceneWidth = w;
    sceneHeight = h;
    sceneAsked = asked;
    sceneSamples = 0;
    int samples = 0;
    if (asked > 0) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples = std::min(asked, static_cast<int>(maxSamples));
        if (samples < 2) {
            logLine("SceneRenderer: this GL offers no multisampling; edges stay unsmoothed");
            samples = 0;
            if (w == width && h == height && !quality.smoothEdges && targetHasDepth) return false;
        }
    }
    // BGRA, the order llvmpipe's fast copying and stretching paths read (it
    // takes no RGB-only texture there). Its alpha stays 1 (water and particles
    // blend leaving it alone), and the stretch copies it as it is. Mesa stores
    // a sized GL_RGBA8 as RGBA whatever the upload's order; only the unsized
    // GL_RGBA follows GL_BGRA into a BGRA store (the stretch then costs a
    // third of its CPU time on one raster thread).
    auto colourTexture = [](int tw, int th) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        return t;
    };
    glGenFramebuffers(1, &sceneFbo);
    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    if (samples > 0) {
        glGenRenderbuffers(1, &sceneColor);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGB8, w, h);
    } else {
        sceneTex = colourTexture(w, h);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    bool complete = true;
    if (samples > 0) {
        resolveTex = colourTexture(w, h);
        glGenFramebuffers(1, &resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex, 0);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    if (samples > 0) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    else glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    if (!complete || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logLine(std::string("SceneRenderer: the ") + (samples ? "multisampled" : "scaled") + " scene buffer (" +
                std::to_string(w) + " x " + std::to_string(h) + ") is incomplete; drawing straight into the target");
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFbo));
        dropSceneBuffer();
        return false;
    }
    sceneSamples = samples;
    return true;
}

void SceneRenderer::Impl::dropSceneBuffer() {
    GLuint fbos[] = {sceneFbo, resolveFbo};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    GLuint buffers[] = {sceneColor, sceneDepth};
    for (GLuint b : buffers)
        if (b) glDeleteRenderbuffers(1, &b);
    GLuint textures[] = {sceneTex, resolveTex};
    for (GLuint t : textures)
        if (t) glDeleteTextures(1, &t);
    sceneFbo = sceneColor = sceneDepth = sceneTex = resolveFbo = resolveTex = 0;
    sceneFilter = 0;
}

void SceneRenderer::Impl::presentScene(int w, int h) {
    const GLuint target = static_cast<GLuint>(targetFbo);
    GLuint source = sceneTex;
    if (sceneSamples > 0) {
        // A resolve (each pixel the mean of its samples) works only between
        // buffers of one size and format, so into a texture like the scene's,
        // even when no stretch follows.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolveTex;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);

    // Stretched over the whole target by a rectangle (two triangles) with a bare
    // texture fetch: llvmpipe then runs its linear rasteriser, which needs the
    // target to have no depth buffer (the window has none). A whole-number
    // stretch (level 0's half size, twice over) takes each pixel as it is:
    // nearest costs about half of bilinear there and keeps edges crisp where
    // bilinear would blur them over two pixels. Any other ratio is bilinear, so
    // no row or column is doubled unevenly.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Smoothing edges is its own program, built the first time a level asks for it.
    GlProgram* smooth = quality.smoothEdges
                            ? variant("smooth", shaders::upscaleVertex(), shaders::smoothFragment(), "")
                            : nullptr;
    GlProgram& prog = smooth ? *smooth : upscaleProg;
    prog.use();
    prog.set("uScene", 0);
    if (smooth) prog.set("uTexel", 1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    const bool whole = !smooth && w > 0 && h > 0 && width % w == 0 && height % h == 0 && width / w == height / h;
    const GLint filter = whole ? GL_NEAREST : GL_LINEAR;
    if (filter != sceneFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        sceneFilter = filter;
    }
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    if (quality.handOverEarly) glFlush();  // shaded while the UI is set up over it (see render())
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
}

}  // namespace sr::gl

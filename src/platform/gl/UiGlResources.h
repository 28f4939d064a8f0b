#pragma once
// GL pieces of the UI pass: its shaders, textures, and the state it borrows.
#include <epoxy/gl.h>

#include <string>

namespace sr::gl::uigl {

// The UI shaders' sources: one vertex shader (uniform uScreen) for both the
// textured fragment shader (uTexture, uMode) and the plain one, which draws the
// white texture's batches from their vertex colour alone.
const char* vertexSource();
const char* fragmentSource();
const char* plainFragmentSource();
GLuint makeTexture(GLint internal, GLenum format, int w, int h, const void* pixels);

struct Texture {
    GLuint id = 0;
    int version = -1;
};

// The GL state the pass changes, put back afterwards so the 3D pass finds its own.
struct SavedState {
    GLboolean depth, cull, blend, scissor, stencil, depthMask;
    GLint program, vao, buffer, texture, activeTexture, unpack, viewport[4];
    GLint srcRgb, dstRgb, srcAlpha, dstAlpha, eqRgb, eqAlpha;
    void save();
    void restore() const;
    static void set(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }
};

}  // namespace sr::gl::uigl

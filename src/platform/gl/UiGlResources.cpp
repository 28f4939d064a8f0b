/*
 * Holds the UI pass's shader sources, creates its textures, and saves and restores the GL state
 * around it. The vertex shader feeds either fragment shader, as its outputs cover the inputs of
 * both. A caller saves the state before changing anything and restores it from the same object
 * when done; both calls work through texture unit 0.
 */
#include "platform/gl/UiGlResources.h"

namespace sr::gl::uigl {

namespace {

// Positions arrive in pixels with the origin at the lower left and are mapped to clip space: x 480
// on a 1920 wide screen gives 480 / 1920 x 2 - 1 = -0.5. The attribute locations 0, 1 and 2 have
// to match the vertex array set up for the UI.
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

// Plain quads (the white texture): the colour alone. On llvmpipe a texture
// fetch is most of a UI pixel's cost, even from a one-texel texture.
const char* kPlainFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace

const char* vertexSource() { return kVertex; }
const char* fragmentSource() { return kFragment; }
const char* plainFragmentSource() { return kPlainFragment; }

// Rows are read with the current GL_UNPACK_ALIGNMENT, so for single-channel images of odd width
// the caller sets that first. Null pixels reserve the storage without filling it. The new texture
// stays bound on the active unit, and the caller owns it.
GLuint makeTexture(GLint internal, GLenum format, int w, int h, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // There are no mipmaps, and GL's default minifying filter needs them: without this line the
    // texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    return t;
}

// Has to run before restore(), since the fields have no initial values. It leaves texture unit 0
// active for the pass.
void SavedState::save() {
    depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND);
    scissor = glIsEnabled(GL_SCISSOR_TEST), stencil = glIsEnabled(GL_STENCIL_TEST);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    // Read before the switch to unit 0, which would overwrite it. The texture binding is then read
    // for unit 0, as that query answers for the active unit.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb), glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha), glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &eqRgb), glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &eqAlpha);
}

// Puts back what save() read and nothing else, so a pass that changes further state has to add it
// to both.
void SavedState::restore() const {
    set(GL_DEPTH_TEST, depth), set(GL_CULL_FACE, cull), set(GL_BLEND, blend);
    set(GL_SCISSOR_TEST, scissor), set(GL_STENCIL_TEST, stencil);
    glDepthMask(depthMask);
    glUseProgram(static_cast<GLuint>(program));
    glBindVertexArray(static_cast<GLuint>(vao));
    // The array buffer binding is not part of the vertex array, so binding that array does not
    // bring it back.
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
    // Goes to unit 0, provided the pass left that unit active. The caller's own unit is selected
    // afterwards; the other way round, the texture would land on the wrong unit.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // Colour and alpha factors are kept apart because the caller may have set them differently.
    glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb), static_cast<GLenum>(srcAlpha),
                        static_cast<GLenum>(dstAlpha));
    glBlendEquationSeparate(static_cast<GLenum>(eqRgb), static_cast<GLenum>(eqAlpha));
}

}  // namespace sr::gl::uigl

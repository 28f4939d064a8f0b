/*
 * Turns GLSL sources into a linked program and remembers where its uniforms are. A build works on
 * fresh GL objects and replaces the held program only once linking succeeds, so a failed rebuild
 * leaves the earlier one in use. The setters act on whichever program is current, so use() has to
 * come before set(). Everything here, the destructor included, needs the owning GL context to be
 * current.
 */
#include "platform/gl/GlProgram.h"

#include <vector>

#include "platform/Log.h"

namespace sr::gl {
namespace {

// Returns 0 after logging on failure; otherwise the caller owns the shader and has to delete it.
// src is taken by value because the defines are spliced into it.
GLuint compile(GLenum type, std::string src, const std::string& defines, const std::string& name) {
    GLuint s = glCreateShader(type);
    size_t eol = src.find('\n');
    // GLSL wants #version ahead of everything else, so the defines go in just after the first
    // newline: with "#version 330 core" that newline is at 17 and the insertion at 18.
    src.insert(eol == std::string::npos ? src.size() : eol + 1, defines);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint okay = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &okay);
    if (!okay) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zero byte, so that log.data() is a proper empty string when the driver has
        // no message.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        logLine("GL: " + name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const std::string& name, const std::string& vertex, const std::string& fragment,
                      const std::string& defines) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, defines, name);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, defines, name);
    // Both stages are compiled before this test, so errors in both are logged in one run;
    // whichever did compile is freed.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Shaders attached to a program are only marked for deletion here and go when the program
    // does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint okay = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &okay);
    if (!okay) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        logLine("GL: " + name + " program does not link: " + log.data());
        glDeleteProgram(p);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    // Locations belong to one linked program; kept over a rebuild, they could point at other
    // uniforms.
    locations_.clear();
    return true;
}

GLint GlProgram::loc(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint l = glGetUniformLocation(id_, uniform);
    // A name the program lacks is cached as -1, which glUniform calls silently ignore, so uniforms
    // optimised away cost one lookup and no error.
    locations_.emplace(uniform, l);
    return l;
}

void warmUp() {
    GlProgram p;
    const char* vs = "#version 330 core\nvoid main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); gl_PointSize = 1.0; }\n";
    const char* fs = "#version 330 core\nout vec4 c;\nuniform vec4 uTint;\nvoid main() { c = uTint; }\n";
    if (!p.build("warm-up", vs, fs)) return;  // logged; the first frame pays instead
    // The bindings changed below are noted for restoring at the end. The 2D texture binding is not
    // among them: it is left at 0 on the active unit.
    GLint fbo = 0, vao = 0, program = 0, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLuint tex = 0, target = 0, points = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glGenVertexArrays(1, &points);
    glBindVertexArray(points);
    glViewport(0, 0, 1, 1);
    p.use();
    p.set("uTint", Color{1, 1, 1, 1});
    glDrawArrays(GL_POINTS, 0, 1);
    glFinish();  // the rasteriser's threads have run once
    // Restoring comes before deleting, as deleting a bound vertex array or framebuffer resets that
    // binding to 0. The program itself goes last, when p leaves scope and is no longer current.
    glBindVertexArray(static_cast<GLuint>(vao));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
    glUseProgram(static_cast<GLuint>(program));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDeleteVertexArrays(1, &points);
    glDeleteFramebuffers(1, &target);
    glDeleteTextures(1, &tex);
}

}  // namespace sr::gl

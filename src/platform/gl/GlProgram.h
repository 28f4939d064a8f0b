#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "platform/Math.h"
#include "platform/gl/GlMath.h"

namespace sr::gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the compiler's message under `name`
    // and returns false (the program then draws nothing). `defines` ("#define X 1\n"
    // lines) go after each source's first line, its #version.
    bool build(const std::string& name, const std::string& vertex, const std::string& fragment,
               const std::string& defines = "");
    bool ok() const { return id_ != 0; }
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }

    GLint loc(const char* uniform);
    void set(const char* u, float v) { glUniform1f(loc(u), v); }
    void set(const char* u, int v) { glUniform1i(loc(u), v); }
    void set(const char* u, Vec3 v) { glUniform3f(loc(u), v.x, v.y, v.z); }
    void set(const char* u, Color c) { glUniform4f(loc(u), c.r, c.g, c.b, c.a); }
    void set(const char* u, float x, float y) { glUniform2f(loc(u), x, y); }
    void set(const char* u, const Mat4& m) { glUniformMatrix4fv(loc(u), 1, GL_FALSE, m.data()); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

// Builds a tiny program and draws it into a 1 x 1 target of its own, then
// deletes it all, on the current context. The GL's one-time set-up at the first
// compile and the first draw (on llvmpipe some 20 ms: the compiler's built-ins,
// the rasteriser's threads) then falls where the caller has time to spare, such
// as while the scene is still being assembled, instead of in the first frame.
void warmUp();

}  // namespace sr::gl

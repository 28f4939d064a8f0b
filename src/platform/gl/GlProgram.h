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

}  // namespace sr::gl

/*
 * Keeps one GPU copy per mesh, keyed by the mesh's address, and hands out pointers to it for
 * drawing. get() uploads on first sight and prune() frees copies whose mesh is gone; the weak
 * owner in an entry tells a living mesh from a new one at a reused address. A mesh edited in place
 * keeps its old copy, since only its identity is checked. Uploading and freeing, the destructor
 * included, need the GL context current.
 */
#include "platform/gl/MeshCache.h"

#include <algorithm>
#include <cstddef>

#include "platform/Log.h"

namespace sr::gl {
namespace {

// Interleaved vertex as the mesh shader reads it.
struct PackedVertex {
    // Ten floats, 40 bytes, with normal at offset 12 and color at 24; upload() binds these to
    // attributes 0, 1 and 2, which the shader's locations have to match.
    float pos[3];
    float normal[3];
    float color[4];
};

GpuMesh upload(const Mesh& mesh) {
    GpuMesh g;
    std::vector<PackedVertex> verts;
    verts.reserve(mesh.vertices.size());
    // Starts inside out so that the first vertex sets both corners.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const MeshVertex& v : mesh.vertices) {
        verts.push_back({{v.position.x, v.position.y, v.position.z},
                         {v.normal.x, v.normal.y, v.normal.z},
                         {v.color.r, v.color.g, v.color.b, v.color.a}});
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    // Indices past the vertex list would read garbage on the GPU: drop those triangles.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    size_t bad = 0;
    // One or two indices left over at the end are ignored: 7 indices make two triangles.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= verts.size() || b >= verts.size() || c >= verts.size()) { ++bad; continue; }
        indices.insert(indices.end(), {a, b, c});
    }
    if (bad) logLine("SceneRenderer: mesh \"" + mesh.name + "\" has " + std::to_string(bad) +
                     " triangles with indices past its vertices; they are not drawn");
    g.centre = (lo + hi) * 0.5f;
    g.halfSize = (hi - lo) * 0.5f;
    // Needs a second pass, as the centre is known only once the box is complete. The sphere
    // reaches the farthest vertex, so it is never larger than the one round the box.
    for (const MeshVertex& v : mesh.vertices) g.radius = std::max(g.radius, distance(v.position, g.centre));

    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(PackedVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    // The index buffer binding is stored in the vertex array, so it has to be made while that is
    // bound and must not be undone before the vertex array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(indices.size());
    return g;
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, e] : entries_) release(e.gpu);
}

void MeshCache::release(GpuMesh& g) {
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    // Zeroing the names makes a second release harmless.
    g = GpuMesh{};
}

// The pointer stays good until its entry is erased, by prune() or by a new mesh at the same
// address; other insertions do not move it.
const GpuMesh* MeshCache::get(const MeshRef& mesh) {
    if (!mesh) return nullptr;
    auto it = entries_.find(mesh.get());
    if (it != entries_.end() && it->second.owner.lock() != mesh) {
        release(it->second.gpu);  // a new mesh at a freed one's address
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        // A mesh with fewer than three indices gets an empty entry, so it touches no GL objects
        // and still answers null below. The entry's owner is weak, so caching does not keep the
        // mesh alive.
        Entry e{mesh, mesh->indices.size() >= 3 ? upload(*mesh) : GpuMesh{}};
        it = entries_.emplace(mesh.get(), std::move(e)).first;
    }
    return it->second.gpu.indexCount > 0 ? &it->second.gpu : nullptr;
}

void MeshCache::prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            release(it->second.gpu);
            // erase() gives the next entry; advancing the erased iterator would be undefined.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sr::gl

#pragma once
// GPU copies of the scene's meshes: one upload per MeshRef, kept while the mesh
// lives (content shares one MeshRef between copies of a template).
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "platform/Render.h"

namespace sr::gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    Vec3 centre;        // m, object frame: middle of the bounding box
    float radius = 0;   // m, object frame: bounding sphere about centre
    Vec3 halfSize;      // m, object frame: half the bounding box
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The uploaded copy, uploading it on first sight; null for an empty mesh.
    const GpuMesh* get(const MeshRef& mesh);
    // Frees the copies of meshes nobody holds any more.
    void prune();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> owner;  // to notice a freed mesh whose address comes back
        GpuMesh gpu;
    };
    static void release(GpuMesh& g);
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace sr::gl

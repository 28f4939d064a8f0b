// Mesh renderers (opaque and glow; then water, translucent) and terrain chunks.
#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "platform/gl/GroundTextures.h"
#include "platform/gl/SceneRendererImpl.h"

namespace sr::gl {

void SceneRenderer::Impl::meshPass(FrameStats& stats, bool water) {
    Frustum frustum(view.viewProj);
    std::vector<const MeshItem*> draw;
    for (const MeshItem& it : items) {
        if ((it.renderer->material.kind == SurfaceKind::Water) != water) continue;
        if (it.viewDistance - it.radius > view.farClip || !frustum.sphereVisible(it.centre, it.radius)) {
            ++stats.meshesCulled;
            continue;
        }
        draw.push_back(&it);
    }
    if (draw.empty()) return;
    if (water)  // back to front, so nearer water blends over further water
        std::sort(draw.begin(), draw.end(), [](auto* a, auto* b) { return a->viewDistance > b->viewDistance; });
    setFrameUniforms(meshProg);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (water) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    for (const MeshItem* it : draw) {
        const Material& mat = it->renderer->material;
        glFrontFace(it->mirrored ? GL_CCW : GL_CW);  // see GlMath.h
        meshProg.set("uModel", it->model);
        glUniformMatrix3fv(meshProg.loc("uNormalMat"), 1, GL_FALSE, it->normalMat);
        meshProg.set("uColor", mat.color);
        meshProg.set("uEmission", mat.emission);
        meshProg.set("uKind", static_cast<int>(mat.kind));
        meshProg.set("uRoughness", mat.roughness);
        glBindVertexArray(it->gpu->vao);
        glDrawElements(GL_TRIANGLES, it->gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.meshesDrawn;
        stats.triangles += it->gpu->indexCount / 3;
    }
    if (water) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

TerrainMesh* SceneRenderer::Impl::terrainMesh(const Terrain& t) {
    const std::shared_ptr<TerrainData>& data = t.terrainData;
    auto it = terrains.find(data.get());
    bool stale = it == terrains.end() || it->second.owner.lock() != data || it->second.version != data->version() ||
                 !(it->second.size == data->size);
    if (stale) {
        TerrainEntry e{data, data->version(), data->size, std::make_unique<TerrainMesh>()};
        e.mesh->build(*data);
        terrains[data.get()] = std::move(e);
        // Forget terrains whose data is gone (a track replaced by another).
        for (auto i = terrains.begin(); i != terrains.end();)
            i = i->second.owner.expired() ? terrains.erase(i) : std::next(i);
    }
    return terrains[data.get()].mesh.get();
}

void SceneRenderer::Impl::terrainPass(Engine& engine, FrameStats& stats) {
    std::vector<const Terrain*> live;
    for (const Terrain* t : engine.scene().componentsOfType<Terrain>())
        if (t->live() && t->terrainData) live.push_back(t);
    if (live.empty()) return;
    Frustum frustum(view.viewProj);
    setFrameUniforms(terrainProg);
    terrainProg.set("uTile", kGroundTileMetres);
    glActiveTexture(GL_TEXTURE0 + kUnitGround);
    glBindTexture(GL_TEXTURE_2D_ARRAY, groundArray);
    const int finest = quality.terrainFinestStep >= 2 ? 1 : 0;
    for (const Terrain* t : live) {
        TerrainMesh* mesh = terrainMesh(*t);
        const TerrainData& data = *t->terrainData;
        Vec3 origin = t->object().placement().position();
        terrainProg.set("uOrigin", origin);
        terrainProg.set("uSize", data.size);
        float cols = static_cast<float>(mesh->weightColumns()), rows = static_cast<float>(mesh->weightRows());
        terrainProg.set("uWeightScale", (cols - 1) / cols, (rows - 1) / rows);
        terrainProg.set("uWeightOffset", 0.5f / cols, 0.5f / rows);
        terrainProg.set("uLayers", mesh->layerCount());
        int looks[8];
        for (int i = 0; i < 8; ++i)
            looks[i] = i < static_cast<int>(data.layerLooks.size()) ? static_cast<int>(data.layerLooks[i]) : 0;
        glUniform1iv(terrainProg.loc("uLook[0]"), 8, looks);
        glActiveTexture(GL_TEXTURE0 + kUnitWeights0);
        glBindTexture(GL_TEXTURE_2D, mesh->weightTexture(0));
        glActiveTexture(GL_TEXTURE0 + kUnitWeights1);
        glBindTexture(GL_TEXTURE_2D, mesh->weightTexture(1));
        mesh->bind();
        for (const TerrainChunk& c : mesh->chunks()) {
            Vec3 lo = origin + c.lo, hi = origin + c.hi;
            Vec3 nearest{std::clamp(view.pos.x, lo.x, hi.x), std::clamp(view.pos.y, lo.y, hi.y),
                         std::clamp(view.pos.z, lo.z, hi.z)};
            float d = distance(nearest, view.pos);
            if (d > view.farClip || !frustum.boxVisible(lo, hi)) continue;
            int level = finest + static_cast<int>(std::floor(std::log2(1.0f + d / quality.terrainLodDistance)));
            level = std::clamp(level, 0, c.lodCount - 1);
            const TerrainChunk::Range& r = c.lods[level];
            glDrawElementsBaseVertex(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(r.offset),
                                     c.baseVertex);
            ++stats.drawCalls;
            ++stats.terrainChunksDrawn;
            stats.triangles += r.count / 3;
            stats.terrainTriangles += r.count / 3;
        }
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace sr::gl

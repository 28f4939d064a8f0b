#include "platform/gl/RenderQuality.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"

namespace sr::gl {

QualitySettings qualitySettings(int level) {
    static int reported = -1000;
    if ((level < 0 || level > 4) && level != reported) {
        reported = level;
        logLine("SceneRenderer: quality level " + std::to_string(level) + " is outside 0..4; using " +
                std::to_string(std::clamp(level, 0, 4)));
    }
    level = std::clamp(level, 0, 4);
    QualitySettings q;
    q.level = level;
    switch (level) {
        case 0:
            q.shadows = false;
            q.softShadows = false;
            q.maxShadowMap = 0;
            q.shadowDistance = 0;
            q.drawDistance = 300;
            q.terrainFinestStep = 2;
            q.terrainLodDistance = 40;
            q.renderScale = 0.5f;
            q.groundTwoLayers = true;
            q.cappedCores = 4;
            break;
        case 1:
            q.softShadows = false;
            q.maxShadowMap = 512;
            q.shadowDistance = 40;
            q.drawDistance = 400;
            q.terrainFinestStep = 2;
            q.terrainLodDistance = 40;
            q.renderScale = 0.67f;
            q.groundTwoLayers = true;
            break;
        case 2:
            q.softSamples = 1;
            q.maxShadowMap = 1024;
            q.shadowDistance = 60;
            q.drawDistance = 600;
            // Every other height sample nearest the camera, as at levels 0 and 1:
            // at half size the difference hardly shows, and on two cores the
            // ground's triangles (20k on Ice river, set up one by one on the main
            // thread) were a fifth of the frame.
            q.terrainFinestStep = 2;
            q.terrainLodDistance = 60;
            // Half size like level 0, stretched twice over (nearest, crisp): its
            // shadows and finer ground cost what three quarters' pixels would add
            // on two cores. On a phone's 2400x1080 that is still 1200x540.
            q.renderScale = 0.5f;
            q.groundTwoLayers = true;
            break;
        case 3:
            // One bilinear comparison (2x2 PCF), as at level 2: over a 2048 map's
            // 5 cm texels four of them (a 3x3 footprint) look no different, and on
            // 15 cores they were an eighth of level 4's frame.
            q.softSamples = 1;
            q.maxShadowMap = 2048;
            q.shadowDistance = 80;
            q.drawDistance = 800;
            q.terrainLodDistance = 90;
            q.renderScale = 0.85f;
            q.handOverEarly = true;
            break;
        default:
            q.softSamples = 1;  // as at level 3
            q.maxShadowMap = 2048;
            q.shadowDistance = 90;
            q.drawDistance = 1000;
            // Full ground detail to 60 m as at level 2: beyond it the fog and the
            // distance hide the difference, while llvmpipe sets up and bins each
            // triangle on the main thread (120 m: 35k triangles, 8 ms of the frame).
            q.terrainLodDistance = 60;
            q.smoothEdges = true;
            q.renderScale = 0.85f;
            q.handOverEarly = true;
            break;
    }
    return q;
}

int shadowMapSize(int shadowResolution) {
    switch (shadowResolution) {
        case 0: return 512;
        case 1: return 1024;
        case 2: return 2048;
        default: return 4096;
    }
}

}  // namespace sr::gl

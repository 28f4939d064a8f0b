/*
 * Maps a menu step to a platform level and sun shadows, and reads the saved step back. Both paths
 * take -1 from qualityLevelForStep as the mark of an invalid step.
 */
#include "menu/QualityStep.h"

#include <string>

#include "platform/Effects.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/PrefKeys.h"

int qualityLevelForStep(int step) {
    switch (step) {
        case 1: return 0;
        case 2: return 2;
        case 3: return 4;
        default: return -1;
    }
}

bool applyQualityStep(sr::Engine& engine, int step) {
    int level = qualityLevelForStep(step);
    if (level < 0) return false;
    engine.setQualityLevel(level);
    // Low draws no shadows whatever the light says, so it leaves the lights as
    // the last step (or the scene) set them: stepping back up finds them again.
    if (step == 1) return true;
    sr::Engine::SunShadows chosen;
    if (step == 3) {
        chosen.shadows = sr::LightShadows::Soft;
        chosen.resolution = sr::ShadowResolution::High;
    } else {
        // Only step 2 gets here: 1 has returned and the rest failed the level check.
        chosen.shadows = sr::LightShadows::Hard;
        chosen.resolution = sr::ShadowResolution::Medium;
    }
    // This covers lights made later; the loop below changes those already in the scene.
    engine.setSunShadows(chosen);
    for (sr::Light* light : engine.scene().componentsOfType<sr::Light>()) {
        if (light->type != sr::LightType::Directional) continue;
        light->shadows = chosen.shadows;
        light->shadowResolution = chosen.resolution;
    }
    return true;
}

int storedQualityStep(const sr::PreferenceStore& store) {
    if (!store.hasKey(prefkey::kQuality)) return 1;
    const int stored = store.getInt(prefkey::kQuality);
    // A stored 3 maps to level 4 and returns as 3; a stored 0 maps to -1 and falls through to Low.
    if (qualityLevelForStep(stored) >= 0) return stored;
    sr::logLine("MenuScript: stored quality step \"qual\" = " + std::to_string(stored) +
                " is not 1, 2 or 3; drawing at step 1 (Low) until the player picks one");
    return 1;
}

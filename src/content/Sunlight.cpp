/*
 * Creates one scene object, aims it and gives it a directional light, then returns the object,
 * through which the caller can still reach the light.
 */
#include "content/Sunlight.h"

#include "platform/Effects.h"
#include "platform/Scene.h"

namespace content {

sr::SceneObject& buildSun(sr::Scene& scene, const std::string& name, sr::SceneObject* parent, float pitch, float yaw,
                          sr::Color color, float intensity) {
    sr::SceneObject& sun = scene.create(name, parent);
    // The rotation alone sets where a directional light shines, so no position is given.
    sun.placement().setRotation(sr::Quat::euler(pitch, yaw, 0.0f));
    auto& light = sun.add<sr::Light>();
    light.type = sr::LightType::Directional;
    light.color = color;
    light.intensity = intensity;
    light.shadows = sr::LightShadows::Soft;
    light.shadowResolution = sr::ShadowResolution::High;
    return sun;
}

}  // namespace content

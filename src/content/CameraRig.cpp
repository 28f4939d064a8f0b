#include "content/CameraRig.h"

#include "camera/CamMove.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace content {

CamMove& buildCameraRig(sr::Scene& scene, sr::SceneObject& scriptObject) {
    // Until the rig finds a car the camera stands where the far chase view
    // would hang it from a pivot at the origin: behind and above, looking down.
    sr::SceneObject& camera = scene.create("Main Camera");
    camera.placement().setPosition({0.0f, 4.06f, -10.28f});
    camera.placement().setEulerAngles({25.57f, 0.0f, 0.0f});
    auto& lens = camera.add<sr::Camera>();
    lens.fieldOfView = 60.0f;
    lens.farClip = 600.0f;
    auto& rig = camera.add<CamMove>();
    rig.scr = &scriptObject;
    return rig;
}

}  // namespace content

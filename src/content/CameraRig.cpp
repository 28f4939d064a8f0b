#include "content/CameraRig.h"

#include "camera/CamClearance.h"
#include "camera/CamMove.h"
#include "content/cars/CarSheets.h"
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
    // Before the rig: it takes its pull-in back ahead of the rig's physics step.
    camera.add<CamClearance>();
    auto& rig = camera.add<CamMove>();
    rig.scr = &scriptObject;
    // The cockpit view sits at each car's own driver's eyes, where these bodies
    // leave the road ahead in sight.
    sr::Vec3* seats[6] = {&rig.pos1Car, &rig.pos2Car, &rig.pos3Car, &rig.pos4Car, &rig.pos5Car, &rig.pos6Car};
    for (int n = 1; n <= 6; ++n)
        if (const CarSheet* sheet = carSheet(n)) *seats[n - 1] = sheet->eyes;
    return rig;
}

}  // namespace content

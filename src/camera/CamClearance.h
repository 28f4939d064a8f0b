#pragma once
// Keeps the chase camera out of solid scenery. Each frame, after the rig has hung
// the camera on its pivot, a sphere is swept from just above the followed car to
// where the rig put the camera, against static colliders only (terrain, walls,
// props; never triggers, never bodies: not the car itself, nor anything that
// moves and would make the view pump). If it touches something, the camera is
// drawn in along that line to where the sphere stopped, so nothing solid comes
// within `margin` of the near plane; once the way clears it eases back out.
//
// The rig's own state is left alone: the pull-in is applied to the camera's
// placement for the frame's drawing and taken back before the next physics
// step, so the rig's follow and views see the pose they set. For that the
// component sits on "Main Camera" next to CamMove and must be added before it
// (components step in the order they were added).
//
// It acts in the chase views (modes 1, 2 and 4), in the garage too; never in the
// cockpit view, where the camera rides inside the car.
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

class CamMove;

class CamClearance : public sr::Component {
public:
    std::string_view componentName() const override { return "CamClearance"; }

    float margin = 0.3f;    // m kept between the near plane and anything solid
    float rise = 2.0f;      // m above the car's origin where the sight line starts: over every roof
    float easeOut = 0.12f;  // s, smoothing time of the way back out: most of it in 0.3 s, all in 0.5 s

    void physicsStep() override;
    void frameTick() override;

    // Metres the camera stands in from where the rig put it, this frame (0 when clear).
    float pulledIn() const { return pulled_; }

private:
    bool applies(const CamMove& rig) const;
    // Puts the rig's pose back if the camera still holds the one written here.
    void restore();
    void release();

    bool wrote_ = false;
    sr::Vec3 intended_{};  // camera local position the rig set
    sr::Vec3 written_{};   // camera local position written here
    sr::Ref<sr::SceneObject> writtenUnder_;
    float shown_ = -1.0f;  // m from the sight line's start to the camera; < 0 while clear
    float speed_ = 0.0f;   // m/s, of shown_ on the way out
    float pulled_ = 0.0f;
};

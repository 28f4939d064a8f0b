#include "camera/CamClearance.h"

#include <cmath>

#include "camera/CamMove.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"

namespace {

constexpr float kSettled = 0.02f;  // m short of the rig's pose that counts as back out

// Critically damped approach of x to target (x below it): starts from rest, no
// overshoot, about 95 % of the way after 2.4 x smoothTime.
float easeTowards(float x, float target, float& speed, float smoothTime, float dt) {
    const float omega = 2.0f / std::fmax(smoothTime, 1e-3f);
    const float k = omega * dt;
    const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const float change = x - target;
    const float pull = (speed + omega * change) * dt;
    speed = (speed - omega * pull) * decay;
    const float out = target + (change + pull) * decay;
    if (out > target) {
        speed = 0.0f;
        return target;
    }
    return out;
}

}  // namespace

bool CamClearance::applies(const CamMove& rig) const {
    if (CamMove::curMode == 3 || CamMove::curMode == 0 || !CamMove::premPlayer) return false;
    const sr::SceneObject* pivot = rig.EmptyObj.get();
    return pivot && object().parent() == pivot && rig.playerGoTr;
}

void CamClearance::physicsStep() { restore(); }

void CamClearance::restore() {
    if (!wrote_) return;
    wrote_ = false;
    sr::Placement& p = object().placement();
    // Otherwise the rig placed the camera anew since (a view change): its pose stands.
    if (object().parent() == writtenUnder_.get() && p.localPosition() == written_) p.setLocalPosition(intended_);
}

void CamClearance::release() {
    shown_ = -1.0f;
    speed_ = 0.0f;
    pulled_ = 0.0f;
}

void CamClearance::frameTick() {
    restore();
    const CamMove* rig = object().get<CamMove>();
    if (!rig || !applies(*rig)) {
        release();
        return;
    }
    sr::Placement& cam = object().placement();
    const sr::Vec3 from = rig->playerGoTr->placement().position() + sr::Vec3{0.0f, rise, 0.0f};
    const sr::Vec3 line = cam.position() - from;
    const float length = line.length();
    if (!(length > 1e-3f)) {
        release();
        return;
    }
    const sr::Vec3 dir = line / length;

    // A sphere as big as the margin plus the near plane's reach: where it stops,
    // the near plane's corners (within about 1.4 near-clip distances of the eye
    // at this game's fields of view) stay clear of every surface.
    const sr::Camera* lens = object().get<sr::Camera>();
    const float clearance = margin + (lens ? lens->nearClip : 0.3f);
    const sr::PhysicsWorld& world = engine().physics();
    float allowed = length;
    sr::RaycastHit hit;
    if (world.sphereCast(from, clearance, dir, length, hit, sr::QueryTargets::Statics)) {
        if (hit.distance > 0.0f) {
            allowed = hit.distance;
        } else if (world.raycast(from, dir, length, hit, sr::QueryTargets::Statics)) {
            // The start itself is close to something (the car against a wall):
            // the sphere cannot say how far is free, the bare line can.
            allowed = std::fmax(0.0f, hit.distance - clearance);
        }
    }

    if (shown_ < 0.0f) shown_ = length;
    if (allowed < shown_) {
        shown_ = allowed;  // in at once: the view never shows the inside of a wall
        speed_ = 0.0f;
    } else {
        shown_ = easeTowards(shown_, allowed, speed_, easeOut, clock().frameDuration());
    }
    // The last couple of centimetres of a 7-11 m boom are not seen: done, and the
    // rig's pose stands as it is.
    if (shown_ > length - kSettled) {
        release();
        return;
    }

    pulled_ = length - shown_;
    intended_ = cam.localPosition();
    cam.setPosition(from + dir * shown_);
    written_ = cam.localPosition();
    writtenUnder_ = object().parent();
    wrote_ = true;
}

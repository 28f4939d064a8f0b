#include "platform/Effects.h"

#include <algorithm>
#include <cmath>

namespace sr {

void Particles::create() {
    lastPos_ = object().placement().position();
    started_ = true;
}

void Particles::expire(double now) {
    while (!births_.empty() && now - births_.front() >= startLifetime) births_.pop_front();
}

void Particles::emit(int n) {
    double now = clock().preciseNow();
    expire(now);
    for (int i = 0; i < n; ++i) {
        if (static_cast<int>(births_.size()) >= std::max(0, maxParticles)) break;  // full: the rest are not born
        births_.push_back(now);
        ++total_;
    }
    // A limit lowered below the live count drops the oldest at once.
    while (static_cast<int>(births_.size()) > std::max(0, maxParticles)) births_.pop_front();
}

void Particles::frameTick() {
    Vec3 pos = object().placement().position();
    if (!started_) { lastPos_ = pos; started_ = true; }
    float travelled = distance(pos, lastPos_);
    lastPos_ = pos;
    double now = clock().preciseNow();
    expire(now);
    if (!emitting_) {
        carry_ = 0.0f;
        emit(0);  // still applies a lowered limit
        return;
    }
    float owed = carry_ + std::max(0.0f, emissionRateOverDistance) * travelled +
                 std::max(0.0f, emissionRateOverTime) * clock().frameDuration();
    int n = static_cast<int>(std::floor(owed));
    carry_ = owed - static_cast<float>(n);
    emit(n);
}

}  // namespace sr

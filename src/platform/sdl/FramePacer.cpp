/*
 * Paces frames with two separate marks on a steady clock: last_ for measuring frame time, due_ for
 * deciding how long to sleep.
 */
#include "platform/sdl/FramePacer.h"

#include <thread>

namespace sr::sdl {

void FramePacer::start() { last_ = due_ = Clock::now(); }

float FramePacer::sinceLastFrame() {
    Clock::time_point now = Clock::now();
    float s = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return s;
}

void FramePacer::wait(int targetFrameRate, bool vsyncPaces) {
    Clock::time_point now = Clock::now();
    if (vsyncPaces) {
        due_ = now;
        return;
    }
    const int rate = targetFrameRate > 0 ? targetFrameRate : kDefaultRate;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    // Counting from the last due time, not from now, keeps one late wake-up from delaying later
    // frames.
    due_ += period;
    if (due_ > now) std::this_thread::sleep_until(due_);
    else if (now - due_ > period) due_ = now;
}

}  // namespace sr::sdl

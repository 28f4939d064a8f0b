#pragma once
// Keeps a window's frames to a rate: measures each frame's wall time and sleeps
// out the rest of the frame when nothing else (vertical sync) holds the loop back.
#include <chrono>

namespace sr::sdl {

class FramePacer {
public:
    static constexpr int kDefaultRate = 60;  // frames a second when the game names none

    void start();
    // Wall-clock seconds since the previous call (or start()).
    float sinceLastFrame();
    // Sleeps until the next frame is due at `targetFrameRate` (<= 0: kDefaultRate).
    // With `vsyncPaces` the swap already waited for the display: no sleep. A
    // loop that has fallen more than a frame behind starts counting afresh
    // rather than rushing to catch up.
    void wait(int targetFrameRate, bool vsyncPaces);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_{}, due_{};
};

}  // namespace sr::sdl

#pragma once
// A diagnostic readout: the smoothed frame time and frame rate in the top-left
// corner, e.g. "16.7 ms (60 fps)". It reads nothing of the game and nothing reads it.
#include <string>
#include <string_view>

#include "platform/Component.h"

class FPS : public sr::Component {
public:
    std::string_view componentName() const override { return "FPS"; }

    // Smoothed frame time, s: each frame moves it a tenth of the way to the last
    // frame's wall-clock length (slowed or paused game time does not count).
    float deltaTime = 0.0f;

    void frameTick() override;
    void overlay(sr::Overlay& overlay) override;

    // One frame of `seconds` of wall time into the average. A frame that cannot
    // be one (negative, not a number, infinite) is left out.
    void addFrame(float seconds);

    // Text height and strip height, px, on a screen `screenHeight` pixels high: a fortieth, rounded down.
    static int fontSize(int screenHeight);
    // "16.7 ms (60 fps)": ms with one decimal, fps to the nearest whole, always a
    // point as the separator. Before any frame has been measured: "0.0 ms (-- fps)".
    static std::string text(float smoothedSeconds);
};

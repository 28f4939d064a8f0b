#pragma once
// The two full-screen fade images, on a canvas of their own drawn above every
// other one: the cycle fade that hides each transition (hidden until a caller
// shows it) and the start-up fade, opaque black, that clears once at start.
namespace sr {
class SceneObject;
}

namespace content {

inline constexpr const char* kFadeImageName = "BlackImage";
inline constexpr const char* kStartFadeImageName = "BlackImageStart";

struct ScreenFades {
    sr::SceneObject* fade;       // carries BlackImage; the callers' blackIm
    sr::SceneObject* startFade;  // carries BlackImageStart; gone once clear
};

// Builds both under `canvas`.
ScreenFades buildScreenFades(sr::SceneObject& canvas);

}  // namespace content

#pragma once
// Pieces the shader sources are assembled from (see Shaders.h).
namespace sr::gl::shaders {

extern const char* const kVersion;  // "#version 330 core"
extern const char* const kCommon;   // frame uniforms, skyColor, lightSurface, applyFog

}  // namespace sr::gl::shaders

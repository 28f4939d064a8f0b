#pragma once
// Pieces the shader sources are assembled from (see Shaders.h).
namespace sr::gl::shaders {

extern const char* const kVersion;   // "#version 330 core"
extern const char* const kSky;       // sky and fog uniforms, skyColor, fogAt (either stage)
extern const char* const kLighting;  // lighting uniforms, sunShadow, lightSurface (fragment stage)

}  // namespace sr::gl::shaders

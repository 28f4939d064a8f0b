#pragma once
// GLSL sources of the scene passes (#version 330 core; variants by #define, see
// ShaderCommon.cpp). Lighting, shadows, sky colour and fog are shared blocks, so
// meshes, water, terrain and particles agree on them.
#include <string>

namespace sr::gl::shaders {

std::string meshVertex();
std::string meshFragment();     // Opaque, Water and Glow: KIND 0, 1, 2
std::string terrainVertex();
std::string terrainFragment();
std::string shadowVertex();     // depth only, from the sun
std::string shadowFragment();
std::string skyVertex();
std::string skyFragment();
std::string sunVertex();        // the sky around the sun, per pixel
std::string sunFragment();
std::string particleVertex();
std::string particleFragment();
std::string upscaleVertex();    // the scaled scene stretched over the target
std::string upscaleFragment();
std::string smoothFragment();    // the same with its edges smoothed (levels that ask for it)

constexpr int kMaxPointLights = 8;

}  // namespace sr::gl::shaders

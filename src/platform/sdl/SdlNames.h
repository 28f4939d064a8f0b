#pragma once
// SDL's codes for keys, gamepad buttons and axes -> the game's DeviceEvents names.
// Internal to the SDL backend.
#include <SDL.h>

#include "platform/sdl/DeviceEvents.h"

namespace sr::sdl {

Key keyOf(SDL_Scancode code);
PadButton padButtonOf(Uint8 sdlButton);
PadAxis padAxisOf(Uint8 sdlAxis);

}  // namespace sr::sdl

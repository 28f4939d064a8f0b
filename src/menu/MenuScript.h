#pragma once
// The main menu: language, graphics quality, music, help pages, steering settings.
#include <string_view>

#include "platform/Component.h"

class MenuScript : public sr::Component {
public:
    std::string_view componentName() const override { return "MenuScript"; }

    // Interface language: 0 English, anything else Russian (readers test for non-zero). Stored under "Lng".
    inline static int lng = 0;
    // Chosen track 0..5. Stored under "numberMap" when a track is built.
    inline static int numTarrain = 0;
    // The menu music is fading in / out.
    inline static bool soundUp = true;
    inline static bool soundDown = false;
    // Graphics quality step: 1 Low, 2 Normal, 3 High. Stored under "qual".
    inline static int quality = 0;
    // Steering mode: 0 vertical on-screen control, 1 horizontal, 2 phone tilt. Stored under "setR".
    inline static int setRul = 0;
};

class SharedFields;
// Registers MenuScript's shared fields, with their start values (state/SharedState.h).
void shareMenuScriptFields(SharedFields& fields);

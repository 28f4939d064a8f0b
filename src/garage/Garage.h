#pragma once
// The garage: the room built at run time, the car choice and the track panel.
#include <string_view>

#include "platform/Component.h"

class Garage : public sr::Component {
public:
    std::string_view componentName() const override { return "Garage"; }

    // Chosen car, 1..6.
    inline static int numCarGame = 0;
    // The garage camera pose was saved in CamMove::posCam/rotCam and is to be restored once.
    inline static bool btn = false;
    // The current car has finished its set-up; the car buttons do nothing until then.
    inline static bool premCreate = false;
};

class SharedFields;
// Registers Garage's shared fields, with their start values (state/SharedState.h).
void shareGarageFields(SharedFields& fields);

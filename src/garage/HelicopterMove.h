#pragma once
// A helicopter wreck whose two rotors still turn, the second 25 degrees per
// second faster than the first, at a speed drawn for each helicopter.
#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

class HelicopterMove : public sr::Component {
public:
    std::string_view componentName() const override { return "HelicopterMove"; }

    sr::Ref<sr::SceneObject> vint1;    // (scene) first rotor
    sr::Ref<sr::SceneObject> vint2;    // (scene) second rotor
    sr::Ref<sr::SceneObject> vint1Tr;  // creation: carries vint1's placement
    sr::Ref<sr::SceneObject> vint2Tr;  // creation: carries vint2's placement
    float speed = 0.0f;                // first rotor, degrees per second; drawn at creation

    void create() override;
    void frameTick() override;
};

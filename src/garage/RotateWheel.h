#pragma once
// A wheel that spins about its own x axis at a speed drawn for it, with its
// looping sound on its own audio source.
#include <string_view>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

class RotateWheel : public sr::Component {
public:
    std::string_view componentName() const override { return "RotateWheel"; }

    sr::Ref<sr::SceneObject> _trans;  // creation: this object (its placement turns)
    float speed = 0.0f;               // degrees per second; drawn at creation
    sr::Ref<sr::AudioSource> ship;    // creation: the audio source on this object

    void create() override;
    void frameTick() override;
};

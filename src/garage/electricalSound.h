#pragma once
// An electrical hum on this object's audio source; whether it loops is the
// source's own setting.
#include <string_view>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class electricalSound : public sr::Component {
public:
    std::string_view componentName() const override { return "electricalSound"; }

    sr::Ref<sr::AudioSource> el;  // creation: the audio source on this object
    sr::ClipRef elctro;           // (scene) the hum

    void create() override;
};

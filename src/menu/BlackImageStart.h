#pragma once
// The start-up fade: once, at application start, the full-screen image clears
// from its first colour (opaque black) and then removes its object.
#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "state/ReportOnce.h"

class BlackImageStart : public sr::Component {
public:
    std::string_view componentName() const override { return "BlackImageStart"; }

    sr::Ref<sr::UiImage> imageBlack;       // creation: the image on this object
    sr::Ref<sr::SceneObject> thisGameObj;  // destroyed when the image is clear

    void create() override;
    void frameTick() override;

private:
    ReportOnce faults_{*this};
};

#pragma once
// The driver figure seated in the player car: now and then its head turns, the
// more the faster the car goes; at standstill it looks straight ahead.
#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

class man : public sr::Component {
public:
    std::string_view componentName() const override { return "man"; }

    sr::Ref<sr::SceneObject> head;    // (scene) the figure's head
    sr::Ref<sr::SceneObject> headTr;  // creation: carries the head's placement
    float angle = 0.0f;               // current head turn, degrees
    int num = 60;                     // frame ticks to wait before the next turn
    int k = 1;                        // frame ticks since the last turn

    void create() override;
    void frameTick() override;

private:
    void turnHead();
};

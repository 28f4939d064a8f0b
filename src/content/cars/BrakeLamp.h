#pragma once
// A brake lamp's lens follows its light: CarMove switches the light's intensity
// (0 off, 20 on) and the lens glows while it is on, otherwise it is dull red
// glass. Sits on the same object as the Light and the lens's MeshRenderer.
#include <string_view>

#include "platform/Component.h"
#include "platform/Effects.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace content {

class BrakeLamp : public sr::Component {
public:
    std::string_view componentName() const override { return "BrakeLamp"; }

    static sr::Material lit() {
        sr::Material m;
        m.color = {1.0f, 0.12f, 0.08f, 1.0f};
        m.emission = {1.0f, 0.1f, 0.05f, 1.0f};
        m.kind = sr::SurfaceKind::Glow;
        return m;
    }
    static sr::Material dark() {
        sr::Material m;
        m.color = {0.35f, 0.05f, 0.04f, 1.0f};
        m.roughness = 0.25f;
        return m;
    }

    void create() override { frameTick(); }
    void frameTick() override {
        sr::Light* light = object().get<sr::Light>();
        sr::MeshRenderer* lens = object().get<sr::MeshRenderer>();
        if (!light || !lens) return;
        lens->material = light->intensity > 0.0f ? lit() : dark();
    }
};

}  // namespace content

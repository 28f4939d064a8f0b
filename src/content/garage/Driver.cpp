// The driver figure and the machine tool's whirr.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "content/garage/GarageRoom.h"
#include "content/garage/RoomKit.h"
#include "garage/man.h"

namespace content::garage {

using namespace kit;

// Origin at the seat; the figure faces -z (the garage turns it by 180 degrees of
// yaw, so it looks along the car). The head is modelled lying as its man
// component expects to stand it up: crown along +z, face along +y.
sr::Template driver() {
    return {"Driver", [](sr::Scene& s) -> sr::SceneObject& {
                sr::SceneObject& root = s.create("Driver");
                sr::Mesh m{"driver", {}, {}};
                const sr::Color overall{0.2f, 0.32f, 0.55f, 1}, skin{0.85f, 0.66f, 0.5f, 1};
                shapes::addBox(m, {0, 0.32f, 0.05f}, {0.4f, 0.55f, 0.25f}, overall);         // torso
                shapes::addBox(m, {0, 0.06f, -0.2f}, {0.38f, 0.14f, 0.45f}, overall);        // thighs
                shapes::addBox(m, {-0.1f, -0.15f, -0.45f}, {0.13f, 0.4f, 0.13f}, overall);   // shins
                shapes::addBox(m, {0.1f, -0.15f, -0.45f}, {0.13f, 0.4f, 0.13f}, overall);
                for (float x : {-0.24f, 0.24f}) {                                            // arms to the wheel
                    shapes::addRod(m, {x, 0.52f, 0.05f}, {x * 0.8f, 0.35f, -0.3f}, 0.05f, 6, overall);
                    shapes::addBox(m, {x * 0.7f, 0.35f, -0.34f}, {0.08f, 0.08f, 0.08f}, skin);
                }
                shapes::addBox(m, {0, 0.62f, 0.05f}, {0.12f, 0.08f, 0.12f}, skin);  // neck
                show(root, std::move(m));

                sr::SceneObject& head = child(root, "head", {0, 0.66f, 0.05f});
                sr::Mesh h{"driver head", {}, {}};
                shapes::addBox(h, {0, 0, 0.12f}, {0.2f, 0.22f, 0.24f}, skin);
                shapes::addBox(h, {0, 0.01f, 0.25f}, {0.23f, 0.25f, 0.06f}, {0.75f, 0.12f, 0.1f, 1});  // cap
                shapes::addBox(h, {0, 0.14f, 0.22f}, {0.21f, 0.1f, 0.02f}, {0.75f, 0.12f, 0.1f, 1});   // its peak
                shapes::addBox(h, {0, 0.11f, 0.15f}, {0.17f, 0.02f, 0.05f}, {0.1f, 0.1f, 0.12f, 1});   // goggles
                shapes::addBox(h, {0, 0.12f, 0.07f}, {0.04f, 0.03f, 0.05f}, skin);                      // nose
                show(head, std::move(h));
                root.add<man>().head = &head;
                return root;
            }};
}

// A motor's steady whine at 150 Hz with its belt's flutter and a little hiss;
// every periodic part makes whole cycles in the 2 s, so the loop joins cleanly.
sr::ClipRef latheWhirr() {
    static const sr::ClipRef clip = [] {
        auto c = std::make_shared<sr::AudioClip>();
        c->name = "lathe whirr";
        c->sampleRate = 44100;
        c->samples.resize(88200);
        uint32_t noise = 0x1234567u;
        float peak = 0.0f;
        for (size_t i = 0; i < c->samples.size(); ++i) {
            const double t = static_cast<double>(i) / 44100.0;
            const double tau = 6.283185307179586;
            const float flutter = 0.8f + 0.2f * static_cast<float>(std::sin(tau * 6.0 * t));
            float v = static_cast<float>(std::sin(tau * 150.0 * t) + 0.5 * std::sin(tau * 300.0 * t) +
                                         0.25 * std::sin(tau * 450.0 * t + 0.4) + 0.3 * std::sin(tau * 25.0 * t));
            noise = noise * 1664525u + 1013904223u;
            const float hiss = (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f) * 0.3f;
            c->samples[i] = flutter * v + hiss;
            peak = std::max(peak, std::fabs(c->samples[i]));
        }
        for (float& v : c->samples) v *= 0.6f / peak;
        return sr::ClipRef(c);
    }();
    return clip;
}

}  // namespace content::garage

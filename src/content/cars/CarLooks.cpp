#include "content/cars/CarLooks.h"

#include <memory>

#include "content/Shapes.h"

namespace content {

sr::MeshRef carBodyMesh(const CarSpec& spec) {
    auto m = std::make_shared<sr::Mesh>();
    for (const ChassisBox& b : spec.chassis) shapes::addBox(*m, b.centre, b.size, {0.6f, 0.3f, 0.2f, 1});
    return m;
}

sr::MeshRef carWheelMesh(const CarSpec& spec, bool front, bool left) {
    auto m = std::make_shared<sr::Mesh>();
    const AxleSpec& a = front ? spec.front : spec.rear;
    shapes::WheelLook w;
    w.radius = a.radius;
    w.width = a.width;
    shapes::addWheel(*m, w, left ? -1.0f : 1.0f);
    return m;
}

sr::MeshRef brakeLampMesh() {
    auto m = std::make_shared<sr::Mesh>();
    shapes::addBox(*m, {}, {0.18f, 0.1f, 0.04f}, sr::Color::white());
    return m;
}

}  // namespace content

// Placeholder until the six car templates land: an empty car object.
#include "content/cars/CarTemplate.h"

namespace content {

sr::Template carTemplate(int n) {
    return sr::Template{"Car1", [](sr::Scene& scene) { return std::ref(scene.create("Car1")); }};
}

float carRestHeight(int) { return 0.5f; }

}  // namespace content

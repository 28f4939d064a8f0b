#pragma once
// What the six cars look like: low-poly bodies built in code with vertex
// colours (rusty, mismatched panels, bars and racks), their wheels and the
// brake-lamp lenses. Every mesh is in its object's frame: the body in the car
// frame, a wheel about its own centre with its axle along x.
#include "content/cars/CarSheets.h"
#include "platform/Render.h"

namespace content {

// The body of the car of `sheet`: everything visible except the wheels and lamps.
sr::MeshRef carBodyMesh(const CarSheet& sheet);

// A wheel of the front or rear axle, its hub face outward (left wheels at -x).
sr::MeshRef carWheelMesh(const CarSheet& sheet, bool front, bool left);

// A brake-lamp lens, facing back (-z), about its centre.
sr::MeshRef brakeLampMesh();

}  // namespace content

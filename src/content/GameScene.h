#pragma once
// Assembles the whole game scene: the objects, components, UI layout and sounds,
// with every reference the components expect assigned.
namespace sr {
class Engine;
}

namespace content {

void assembleGame(sr::Engine& engine);

}  // namespace content

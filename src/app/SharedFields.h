#pragma once
// The class-level fields of the game by their owner-qualified names
// ("Scenario.res", "ButtonManager.currentLvl"), as text, for the script runner.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The field's current value as text (numbers in the game's general number form,
// bools as true/false, vectors and colours as "(x, y, z)"), or nothing if unknown.
std::optional<std::string> sharedField(std::string_view qualifiedName);
std::vector<std::string> sharedFieldNames();

}  // namespace app

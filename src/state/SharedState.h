#pragma once
// The class-level fields the components share live as static members of their
// owners (ButtonManager::currentLvl, Scenario::rasingOn, ...), each registered
// once by its owner. The game itself never resets them as a whole; tests do, so
// each starts from a fresh process's values.
#include "state/SharedField.h"

// Every shared field of the game.
const SharedFields& sharedFields();

// Restores every shared field to its start value.
void resetSharedState();

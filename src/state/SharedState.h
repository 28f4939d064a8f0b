#pragma once
// The class-level fields the components share live as static members of their
// owners (ButtonManager::currentLvl, Scenario::rasingOn, ...). The game itself
// never resets them as a whole; tests do, so each starts from a fresh process's values.

// Restores every class-level field of every owner to its class-initialisation value.
void resetSharedState();

#pragma once
// The race gates as both car controllers meet them: the other collider's object
// name, compared exactly (case-sensitive), picks the race component's
// operation; Start and Finish pair through Scenario::rasingOn, which changes
// only after the race component's call returns.
#include <string_view>
#include <utility>

#include "race/Scenario.h"

namespace racegates {

inline constexpr std::pair<std::string_view, void (Scenario::*)()> kCheckpoints[] = {
    {"Point1", &Scenario::point1}, {"Point2", &Scenario::point2}, {"Point3", &Scenario::point3},
    {"Point4", &Scenario::point4}, {"Point5", &Scenario::point5},
};

// `race` finds the race component (or null) and is called only when a gate is entered.
template <class FindRace>
void enter(std::string_view name, FindRace&& race) {
    if (name == "Start") {
        if (Scenario::rasingOn) return;  // a second pass through Start does not restart the run
        if (Scenario* s = race()) {
            s->startMove();
            Scenario::rasingOn = true;
        }
        return;
    }
    if (name == "Finish") {
        if (!Scenario::rasingOn) return;
        if (Scenario* s = race()) {
            s->finishMove();
            Scenario::rasingOn = false;
        }
        return;
    }
    for (const auto& [gate, op] : kCheckpoints) {
        if (name == gate) {
            if (Scenario* s = race()) (s->*op)();
            return;
        }
    }
}

}  // namespace racegates

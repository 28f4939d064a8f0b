// CarMove: the race gates. The other collider's object name, compared exactly
// (case-sensitive), picks the race component's operation; Start and Finish pair
// through Scenario::rasingOn.
#include <string_view>
#include <utility>

#include "race/Scenario.h"
#include "vehicle/CarMove.h"

namespace {

constexpr std::pair<std::string_view, void (Scenario::*)()> kCheckpoints[] = {
    {"Point1", &Scenario::point1}, {"Point2", &Scenario::point2}, {"Point3", &Scenario::point3},
    {"Point4", &Scenario::point4}, {"Point5", &Scenario::point5},
};

}  // namespace

void CarMove::triggerEnter(sr::SceneObject& other) {
    const std::string& name = other.name();
    if (name == "Start") {
        if (Scenario::rasingOn) return;  // a second pass through Start does not restart the run
        if (Scenario* s = race()) {
            s->startMove();
            Scenario::rasingOn = true;  // set after the call returns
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

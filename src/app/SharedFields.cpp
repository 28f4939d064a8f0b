/*
 * Turns a fixed set of static game fields into text on request, keyed by "Owner.field". A table
 * built at the first request pairs each name with a small function that reads its field and passes
 * it to the show overload for its type. The table keeps readers and not values, so a lookup gives
 * what the field holds at that moment. Nothing here writes to a field.
 */
#include "app/SharedFields.h"

#include <functional>
#include <map>

#include "camera/CamMove.h"
#include "garage/Garage.h"
#include "menu/BlackImage.h"
#include "menu/MenuScript.h"
#include "race/Scenario.h"
#include "state/NumberText.h"
#include "vehicle/ButtonManager.h"
#include "vehicle/CarMove.h"

namespace app {
namespace {

// A bare string literal would choose this overload, since pointer to bool beats the conversion to
// std::string; text must arrive as std::string, as the Scenario.alphas entry does.
std::string show(bool b) { return b ? "true" : "false"; }
std::string show(int i) { return std::to_string(i); }
std::string show(float f) { return generalNumber(f); }
std::string show(const std::string& s) { return s; }
std::string show(const sr::Vec3& v) { return "(" + show(v.x) + ", " + show(v.y) + ", " + show(v.z) + ")"; }
// Four parts, alpha last, so a colour's text never equals a vector's.
std::string show(const sr::Color& c) {
    return "(" + show(c.r) + ", " + show(c.g) + ", " + show(c.b) + ", " + show(c.a) + ")";
}

using Table = std::map<std::string, std::function<std::string()>, std::less<>>;

const Table& table() {
// SR_FIELD(Scenario, res) becomes {"Scenario.res", [] { return show(Scenario::res); }}, so key and
// field cannot drift apart; renaming a field also renames it for scripts.
#define SR_FIELD(owner, name) {#owner "." #name, [] { return show(owner::name); }}
    static const Table t = {
        SR_FIELD(BlackImage, black),
        SR_FIELD(ButtonManager, buttonOk), SR_FIELD(ButtonManager, currentLvl), SR_FIELD(ButtonManager, currentStop),
        SR_FIELD(ButtonManager, speedCar), SR_FIELD(ButtonManager, angleSlider), SR_FIELD(ButtonManager, sqr),
        SR_FIELD(ButtonManager, perception), SR_FIELD(ButtonManager, tormoz),
        SR_FIELD(CamMove, premButton), SR_FIELD(CamMove, posCam), SR_FIELD(CamMove, rotCam),
        SR_FIELD(CamMove, premPlayer), SR_FIELD(CamMove, allTime), SR_FIELD(CamMove, curMode),
        SR_FIELD(CamMove, highCam), SR_FIELD(CamMove, garMode),
        SR_FIELD(CarMove, maxAccel),
        SR_FIELD(Garage, numCarGame), SR_FIELD(Garage, btn), SR_FIELD(Garage, premCreate),
        SR_FIELD(MenuScript, lng), SR_FIELD(MenuScript, numTarrain), SR_FIELD(MenuScript, soundUp),
        SR_FIELD(MenuScript, soundDown), SR_FIELD(MenuScript, quality), SR_FIELD(MenuScript, setRul),
        SR_FIELD(Scenario, resist), SR_FIELD(Scenario, plColor), SR_FIELD(Scenario, realTime),
        SR_FIELD(Scenario, premSec), SR_FIELD(Scenario, res), SR_FIELD(Scenario, timeStartText),
        SR_FIELD(Scenario, premText), SR_FIELD(Scenario, message), SR_FIELD(Scenario, rasingOn),
        SR_FIELD(Scenario, pos), SR_FIELD(Scenario, numTexturResist), SR_FIELD(Scenario, xP), SR_FIELD(Scenario, zP),
        {"Scenario.alphas", [] { return std::string(Scenario::alphas ? "set" : "none"); }},
    };
#undef SR_FIELD
    return t;
}

}  // namespace

std::optional<std::string> sharedField(std::string_view qualifiedName) {
    // The table's std::less<> lets a string_view be looked up without building a std::string.
    auto it = table().find(qualifiedName);
    if (it == table().end()) return std::nullopt;
    return it->second();
}

std::vector<std::string> sharedFieldNames() {
    std::vector<std::string> names;
    // Names come out in the map's sorted order, not the order listed above.
    for (auto& [k, v] : table()) names.push_back(k);
    return names;
}

}  // namespace app

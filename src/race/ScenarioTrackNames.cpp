// Scenario: the track panel's dropdown names and the description under it.
#include <string>

#include "menu/MenuScript.h"
#include "race/Scenario.h"
#include "race/TrackDescriptions.h"

void Scenario::lingNameMap() {
    if (!dropMap) {
        faults_.report("dropMap is not assigned; the track list is not filled");
    } else {
        dropMap->options = MenuScript::lng != 0 ? m_DropOptionsR : m_DropOptionsE;
        // Showing the current choice again is not a pick: the garage's pick
        // handler (which clears the split references) stays quiet.
        dropMap->setValueWithoutNotify(MenuScript::numTarrain);
    }
    nameRoad();
}

void Scenario::nameRoad() {
    const int k = MenuScript::numTarrain;
    if (!isTrackIndex(k)) return;  // no such track: the description stays as it is
    if (!textRoad) {
        faults_.report("roadT carries no text; the track description is not shown");
        return;
    }
    textRoad->text = std::string(kTrackDescriptions[static_cast<std::size_t>(k)].pick(MenuScript::lng));
}

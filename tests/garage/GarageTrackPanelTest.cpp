// The track panel: opened and closed behind the 5 s of a fade, filled by the race
// component, and the pick that sets the track and clears the split references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/MenuScript.h"
#include "race/Scenario.h"
#include "race/TrackDescriptions.h"
#include "support/GarageGame.h"

using garagetest::GarageGame;

// Steps a garage scene by hand through GarageGame and reads the outcome from named widgets, the
// click count and fields of MenuScript and Scenario. The first test measures the delayed opening
// and closing in seconds; the second calls the open handler directly and changes the dropdown.
// Both enter the garage before touching a control.
TEST(GarageTrackPanel, RepeatedPressesOpenAndCloseItOnce) {
    GarageGame g;
    g.enterGarage();
    const size_t clicks = g.clicks();
    g.tap("SelectMapButton");
    g.seconds(1.0f);
    g.tap("SelectMapButton");
    g.seconds(2.0f);
    // Third press, 3 s after the first. If it restarted the delay, the panel would open at about 8
    // s and the check at 5.1 s would fail.
    g.tap("SelectMapButton");
    EXPECT_EQ(g.clicks(), clicks + 1);
    EXPECT_FALSE(g.named("MapPanel").shown()) << "it opens 5 s after the press";
    g.seconds(2.1f);
    ASSERT_TRUE(g.named("MapPanel").shown());
    EXPECT_FALSE(g.garage->premRmap);

    auto& dropdown = g.widget<sr::UiDropdown>("MapDropdown");
    EXPECT_EQ(dropdown.options.size(), 6u) << "filled by the race component, in English";
    EXPECT_EQ(dropdown.value(), MenuScript::numTarrain);
    EXPECT_EQ(g.widget<sr::UiText>("RoadDescription").text,
              std::string(kTrackDescriptions[static_cast<size_t>(MenuScript::numTarrain)].pick(0)));

    g.tap("MapPanelClose");
    g.seconds(1.0f);
    g.tap("MapPanelClose");
    EXPECT_EQ(g.clicks(), clicks + 2);
    // 1.0 + 3.9 = 4.9 s after the first close press the panel must still show; the next 0.2 s
    // passes the 5 s mark.
    g.seconds(3.9f);
    EXPECT_TRUE(g.named("MapPanel").shown());
    g.seconds(0.2f);
    EXPECT_FALSE(g.named("MapPanel").shown());
    EXPECT_FALSE(g.garage->premRM);
}

TEST(GarageTrackPanel, APickSetsTheTrackAndClearsTheSplitReferences) {
    GarageGame g;
    g.enterGarage();
    MenuScript::lng = 1;
    g.garage->invoke("buttonMapOpen");
    g.frame();
    Scenario& race = *g.named("ScriptObject").get<Scenario>();
    // Nonzero beforehand, so the zeros checked below can only come from the pick.
    race.bestTime1 = 11.0f, race.bestTime2 = 22.0f, race.bestTime3 = 33.0f, race.bestTime4 = 44.0f, race.bestTime5 = 55.0f;
    const size_t clicks = g.clicks();

    auto& dropdown = g.widget<sr::UiDropdown>("MapDropdown");
    // Takes 4 when track 3 is set and 3 otherwise, so the pick is a real change.
    dropdown.setValue(MenuScript::numTarrain == 3 ? 4 : 3);
    const int picked = dropdown.value();
    EXPECT_EQ(MenuScript::numTarrain, picked);
    for (float t : {race.bestTime1, race.bestTime2, race.bestTime3, race.bestTime4, race.bestTime5}) EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(g.clicks(), clicks + 1);
    EXPECT_EQ(g.widget<sr::UiText>("RoadDescription").text,
              std::string(kTrackDescriptions[static_cast<size_t>(picked)].pick(1)));

}

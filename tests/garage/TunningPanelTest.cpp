// The tuning panel through its own controls and the real store: what a car's
// first display shows and stores, stored values that cannot be used, what a
// moved slider shows and what its release stores, the axle after another car,
// the labels and description per language, the steering exponent, and the help
// texts in the language of the moment of the press; and a script that tunes
// through the controls by name.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "support/TuningScene.h"
#include "app/ScriptRunner.h"
#include "garage/TunningTexts.h"
#include "menu/MenuScript.h"
#include "vehicle/ButtonManager.h"

using tuningtest::TuningScene;

namespace {

// Compares three places that have to agree: the sliders of the tuning panel, the texts beside them
// and the floats in the preference store. A test builds a new TuningScene and runs a frame to
// create the panel; those about a car's values also need a "player" object before wiewOp, which
// refreshes the panel for Garage::numCarGame. From there pickAxle switches between front (0) and
// rear (1), and a slider's release writes to the store. A key joins quantity, axle and car number:
// carSF4 is the front spring of car 4.
struct StoredSix {
    float sf, sb, df, db, dsf, dsb;
};
// The braces fill StoredSix by position, and all six are floats, so a swapped pair would compile
// unnoticed: keep this list in the order of the fields.
StoredSix storedSix(sr::PreferenceStore& p, int car) {
    const std::string n = std::to_string(car);
    return {p.getFloat("carSF" + n), p.getFloat("carSB" + n), p.getFloat("carDF" + n),
            p.getFloat("carDB" + n), p.getFloat("carDsF" + n), p.getFloat("carDsB" + n)};
}

// Compares the displayed strings, not numbers, so formatting counts too: "0.30" would fail where
// "0.3" is expected. The checks do not stop at the first mismatch.
void expectShown(TuningScene& s, const char* spring, const char* damper, const char* travel, const std::string& what) {
    EXPECT_EQ(s.textOf("SpringValue"), spring) << what;
    EXPECT_EQ(s.textOf("DamperValue"), damper) << what;
    EXPECT_EQ(s.textOf("TravelValue"), travel) << what;
}

}  // namespace

TEST(TunningPanel, ACarNeverTunedShowsTheDefaultsOnBothAxlesAndStoresAllSix) {
    TuningScene s;
    s.frame();  // creation
    // The refresh handles a car's values only while an object of this name exists; without one it
    // rewrites the texts alone.
    s.scene.create("player");
    Garage::numCarGame = 4;
    s.tuning.wiewOp();

    expectShown(s, "25000", "4500", "0.3", "front");
    // Each slider has its own scale: spring 2.5 stands for 25000 (times 10000), damper 4.5 for
    // 4500 (times 1000), and travel is the value itself.
    EXPECT_FLOAT_EQ(s.widget<sr::UiSlider>("SpringSlider").value(), 2.5f);
    EXPECT_FLOAT_EQ(s.widget<sr::UiSlider>("DamperSlider").value(), 4.5f);
    EXPECT_FLOAT_EQ(s.widget<sr::UiSlider>("TravelSlider").value(), 0.3f);
    const StoredSix v = storedSix(s.store(), 4);
    EXPECT_EQ(v.sf, 25000.0f);
    EXPECT_EQ(v.sb, 25000.0f);
    EXPECT_EQ(v.df, 4500.0f);
    EXPECT_EQ(v.db, 4500.0f);
    EXPECT_EQ(v.dsf, 0.3f);
    EXPECT_EQ(v.dsb, 0.3f);
    // Seeding must stay with the displayed car; a stray rear spring key for one of these cars
    // would mean defaults were written under the wrong number.
    for (int other : {2, 3, 5, 6}) EXPECT_FALSE(s.store().hasKey("carSB" + std::to_string(other))) << other;

    s.pickAxle(1);
    EXPECT_EQ(s.widget<sr::UiDropdown>("AxleDropdown").value(), 1);
    expectShown(s, "25000", "4500", "0.3", "rear");
}

TEST(TunningPanel, AStoredValueThatCannotBeUsedIsReplacedByTheDefaultWhenItsAxleIsShown) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* key;
        float stored;
        int axle;         // shown axle
        const char* shown;  // the value text of that quantity
        bool logged;      // a damaged value is named in the log; 0 is only "not set yet"
    };
    // Covers zero, a negative, a huge number, NaN and a travel of 0.05, which is positive but
    // below the slider's shortest, 0.1. Each row damages one key and names the axle whose display
    // has to repair it.
    const Case cases[] = {
        {"carSF2", 0.0f, 0, "25000", false},
        {"carDB2", 0.0f, 1, "4500", false},
        {"carDsF2", -0.3f, 0, "0.3", true},
        {"carSB2", 1e30f, 1, "25000", true},
        {"carDF2", nan, 0, "4500", true},
        {"carDsB2", 0.05f, 1, "0.3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TuningScene s;
        s.frame();
        s.scene.create("player");
        Garage::numCarGame = 2;
        s.tuning.wiewOp();  // seeds all six
        // Written after the seeding, so the other five values are good and the repair must happen
        // on a later display, not on the first one.
        s.store().setFloat(c.key, c.stored);
        // A rear value is repaired when the rear is picked; for a front one it takes another
        // refresh, with the front axle still shown.
        if (c.axle == 1) s.pickAxle(1);
        else s.tuning.wiewOp();
        const std::string k = c.key;
        // "carDs" has to be tested before settling on the damper, because travel keys such as
        // carDsF2 also begin with "carD".
        const char* value = k.rfind("carS", 0) == 0 ? "SpringValue" : (k.rfind("carDs", 0) == 0 ? "TravelValue" : "DamperValue");
        EXPECT_EQ(s.textOf(value), c.shown);
        EXPECT_EQ(s.store().getFloat(c.key), std::stof(c.shown)) << "the default is stored in its place";
        // The key is searched with its quotation marks, so a log line has to quote the exact key
        // to count.
        EXPECT_EQ(s.log.contains(std::string("\"") + c.key + "\""), c.logged);
    }
}

TEST(TunningPanel, AFrontValueReplacedLeavesATunedRearValueAlone) {
    TuningScene s;
    s.frame();
    s.scene.create("player");
    Garage::numCarGame = 3;
    s.store().setFloat("carSF3", 0.0f);
    // Differs from the 25000 default, so a repair of the front that also copied its result to the
    // rear would be noticed.
    s.store().setFloat("carSB3", 41000.0f);
    s.tuning.wiewOp();
    EXPECT_EQ(s.store().getFloat("carSF3"), 25000.0f);
    EXPECT_EQ(s.store().getFloat("carSB3"), 41000.0f);
    EXPECT_EQ(s.store().getFloat("carDB3"), 4500.0f) << "a rear key not there yet is seeded with its front one";
    s.pickAxle(1);
    EXPECT_EQ(s.textOf("SpringValue"), "41000");
}

TEST(TunningPanel, AMovedSliderShowsItsTruncatedValueAndOnlyItsReleaseStoresIt) {
    struct Case {
        const char* slider;
        float value;
        const char* valueText;
        const char* shown;
        const char* frontKey;
        float stored;
    };
    const Case cases[] = {
        {"TravelSlider", 0.35f, "TravelValue", "0.3", "carDsF1", 0.3f},
        {"TravelSlider", 0.6f, "TravelValue", "0.6", "carDsF1", 0.6f},
        {"TravelSlider", 0.1f, "TravelValue", "0.1", "carDsF1", 0.1f},
        {"SpringSlider", 2.34567f, "SpringValue", "23456", "carSF1", 23456.0f},
        {"SpringSlider", 5.0f, "SpringValue", "50000", "carSF1", 50000.0f},
        {"DamperSlider", 1.2345f, "DamperValue", "1234", "carDF1", 1234.0f},
        {"DamperSlider", 15.0f, "DamperValue", "15000", "carDF1", 15000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slider) + " " + std::to_string(c.value));
        TuningScene s;
        s.frame();
        s.scene.create("player");
        s.tuning.wiewOp();
        const float before = s.store().getFloat(c.frontKey);
        auto& slider = s.widget<sr::UiSlider>(c.slider);
        slider.setValue(c.value);  // as a finger moving it there
        EXPECT_EQ(s.textOf(c.valueText), c.shown);
        EXPECT_EQ(s.store().getFloat(c.frontKey), before) << "nothing stored while the slider is held";
        // The release is the commit. It stores the cut value that is displayed, 23456 and not
        // 23456.7, so text and store agree.
        slider.onRelease();
        EXPECT_EQ(s.store().getFloat(c.frontKey), c.stored);

        // Shown again (another axle and back), the stored value reads the same.
        s.pickAxle(1);
        // Guards against a second loss on the way back from the store, such as 23456 being shown
        // as 23455.
        s.pickAxle(0);
        EXPECT_EQ(s.textOf(c.valueText), c.shown);
    }
}

TEST(TunningPanel, AnUncommittedValueIsDiscardedByTheNextDisplay) {
    TuningScene s;
    s.frame();
    s.scene.create("player");
    s.tuning.wiewOp();
    // The slider is moved but not let go, so the text changes while carSF1 keeps 25000. The next
    // refresh reads the store and drops the move.
    s.slide("SpringSlider", 4.0f, /*lift=*/false);
    EXPECT_NE(s.textOf("SpringValue"), "25000");
    s.tuning.wiewOp();
    EXPECT_EQ(s.textOf("SpringValue"), "25000");
    EXPECT_EQ(s.store().getFloat("carSF1"), 25000.0f);
}

TEST(TunningPanel, AnotherCarBringsTheFrontAxleBackWithThatCarsValues) {
    TuningScene s;
    s.frame();
    s.scene.create("player");
    s.store().setFloat("carSF5", 31000.0f);
    // A rear value for car 1 that differs from both the default and car 5's front, so each text
    // checked below can come from one key only.
    s.store().setFloat("carSB1", 12000.0f);
    s.tuning.wiewOp();
    s.pickAxle(1);
    EXPECT_EQ(s.textOf("SpringValue"), "12000");

    Garage::numCarGame = 5;  // as a car button does before it refreshes the panel
    s.tuning.wiewOp();
    auto& axle = s.widget<sr::UiDropdown>("AxleDropdown");
    // The rear was picked for car 1. Had the dropdown stayed there, the next slider release would
    // go to car 5's rear keys.
    EXPECT_EQ(axle.value(), 0);
    EXPECT_EQ(axle.options, (std::vector<std::string>{"Front", "Rear"}));
    EXPECT_EQ(s.textOf("SpringValue"), "31000");
}

TEST(TunningPanel, LabelsAxleNamesAndDescriptionFollowTheLanguageAtEachRefresh) {
    TuningScene s;
    s.frame();
    s.scene.create("player");
    Garage::numCarGame = 2;
    // Goes to 1, to 0 and back to 1, so texts written only once, or switched in one direction
    // only, would fail.
    for (int lng : {1, 0, 1}) {
        SCOPED_TRACE(lng);
        MenuScript::lng = lng;
        s.tuning.wiewOp();
        EXPECT_EQ(s.textOf("TuningTitle"), tunningtext::kTitle.pick(lng));
        EXPECT_EQ(s.textOf("SpringLabel"), tunningtext::kSpring.pick(lng));
        EXPECT_EQ(s.textOf("DamperLabel"), tunningtext::kDamper.pick(lng));
        EXPECT_EQ(s.textOf("TravelLabel"), tunningtext::kDist.pick(lng));
        EXPECT_EQ(s.textOf("SteeringCurveLabel"), tunningtext::kHelm.pick(lng));
        EXPECT_EQ(s.textOf("SteeringCurveLinear"), tunningtext::kLinear.pick(lng));
        EXPECT_EQ(s.textOf("SteeringCurveLog"), tunningtext::kLog.pick(lng));
        EXPECT_EQ(s.widget<sr::UiDropdown>("AxleDropdown").options,
                  (std::vector<std::string>{std::string(tunningtext::kFront.pick(lng)), std::string(tunningtext::kRear.pick(lng))}));
        // Car numbers start at 1 and the array at 0, so car 2 has entry 1.
        EXPECT_EQ(s.description.text, tunningtext::kCarDescriptions[1].pick(lng));
    }
    // The loop ends on language 1, so the description left behind must contain this Russian word.
    // It checks real content, where the comparisons above only match the table with itself.
    EXPECT_NE(s.description.text.find("колдобин"), std::string::npos);
}

TEST(TunningPanel, WithNoCarARefreshRewritesTheTextsAndLeavesTheValuesAlone) {
    TuningScene s;
    s.frame();
    s.scene.create("player");
    s.tuning.wiewOp();
    // Moved without a release: 30000 is on the panel but not in the store, so a refresh that
    // reloaded values would visibly undo it.
    s.widget<sr::UiSlider>("SpringSlider").setValue(3.0f);
    s.scene.destroy(s.scene.find("player"));
    s.frame();
    MenuScript::lng = 1;
    Garage::numCarGame = 6;
    s.tuning.wiewOp();
    EXPECT_EQ(s.textOf("TuningTitle"), "Настройка подвески");
    EXPECT_EQ(s.description.text, tunningtext::kCarDescriptions[5].ru);
    EXPECT_EQ(s.textOf("SpringValue"), "30000");
    EXPECT_FLOAT_EQ(s.widget<sr::UiSlider>("SpringSlider").value(), 3.0f);
    // Without a car nothing may be seeded either, although numCarGame already names car 6.
    EXPECT_FALSE(s.store().hasKey("carSF6"));
}

TEST(TunningPanel, TheSteeringExponentStartsAt1Point7AndFollowsItsSlider) {
    for (int start = 0; start < 2; ++start) {  // every start of the game, whatever the last one left
        SCOPED_TRACE(start);
        TuningScene s;
        // The first round leaves the exponent at 2, so a zero here on the second shows that a new
        // scene starts afresh. The 1.7 then arrives with the first frame, when the panel is
        // created.
        EXPECT_EQ(ButtonManager::sqr, 0.0f);
        s.frame();
        auto& curve = s.widget<sr::UiSlider>("SteeringCurveSlider");
        EXPECT_FLOAT_EQ(ButtonManager::sqr, 1.7f);
        EXPECT_FLOAT_EQ(curve.value(), 1.7f);
        EXPECT_EQ(curve.minValue, 1.0f);
        EXPECT_EQ(curve.maxValue, 2.0f);
        s.slide("SteeringCurveSlider", 1.0f);
        EXPECT_FLOAT_EQ(ButtonManager::sqr, 1.0f);
        s.slide("SteeringCurveSlider", 2.0f);
        EXPECT_FLOAT_EQ(ButtonManager::sqr, 2.0f);
    }
}

TEST(TunningPanel, HelpTextsAreInTheLanguageOfThePressAndTheCloseButtonClicks) {
    struct Case {
        const char* button;
        Bilingual text;
    };
    const Case cases[] = {
        {"SteeringCurveHelpButton", tunningtext::kHelpHelm},
        {"SpringHelpButton", tunningtext::kHelpSpring},
        {"DamperHelpButton", tunningtext::kHelpDamper},
        {"TravelHelpButton", tunningtext::kHelpDist},
    };
    TuningScene s;
    s.frame();
    sr::SceneObject& panel = *s.scene.find("TuningHelpPanel");
    EXPECT_FALSE(panel.shownSelf()) << "hidden at creation";
    s.tuning.wiewOp();  // labels in English
    for (int lng : {1, 0}) {
        MenuScript::lng = lng;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.button) + " lng " + std::to_string(lng));
            // No wiewOp runs inside the loop, so the language has to be read at the press itself;
            // a text prepared by the earlier refresh would be in English on the first pass.
            s.tap(c.button);  // with the panel open from the last press, the text is replaced
            EXPECT_TRUE(panel.shownSelf());
            EXPECT_EQ(s.textOf("TuningHelpText"), c.text.pick(lng));
        }
    }
    EXPECT_EQ(s.textOf("SpringLabel"), "Spring force") << "the labels keep the language they were written in";
    EXPECT_TRUE(s.sounds().empty()) << "help buttons make no click";

    s.tap("TuningHelpClose");
    EXPECT_FALSE(panel.shownSelf());
    // The eight help presses were silent, so the single sound in the list belongs to the close
    // button.
    ASSERT_EQ(s.sounds().size(), 1u);
    EXPECT_EQ(s.lastSound(), s.clickClip.get());
}

TEST(TunningPanel, AScriptTunesByControlNames) {
    TuningScene s;
    std::ostringstream out, err;
    app::ScriptRunner runner{s.engine, s.ui, out, err};
    // Lets the script advance the same scene the test checks afterwards.
    runner.stepFrame = [&s] { s.frame(); };
    s.frame();
    s.scene.create("player");
    Garage::numCarGame = 6;
    s.tuning.wiewOp();
    // The axle is picked first, so releasing the damper at 7.5 stores 7500 under carDB6 and leaves
    // carDF6 at its default. A failed step makes run() return nonzero, with the reason in err.
    runner.loadText(R"(pick AxleDropdown 1
slide DamperSlider 7.5
expect DamperValue "7500"
slide SteeringCurveSlider 1.25
expect ButtonManager.sqr 1.25
tap DamperHelpButton
wait-shown TuningHelpPanel 1
tap TuningHelpClose
)", "tune.script");
    EXPECT_EQ(runner.run(), 0) << err.str();
    EXPECT_EQ(s.store().getFloat("carDB6"), 7500.0f);
    EXPECT_EQ(s.store().getFloat("carDF6"), 4500.0f);
    EXPECT_FALSE(s.scene.find("TuningHelpPanel")->shownSelf());
}

// The interstitial advert: loaded at creation, reloaded at each race start,
// shown only when loaded.
#include <gtest/gtest.h>

#include "platform/Ads.h"
#include "support/RaceScene.h"

using racetest::RaceScene;

TEST(GoogleAd, CreationStartsALoadForTheConfiguredUnit) {
    RaceScene s;
    EXPECT_EQ(s.ad.adUnitId, kDefaultInterstitialUnit);
    EXPECT_EQ(s.engine.ads().loadsStarted(), 0);
    s.begin();
    EXPECT_EQ(s.engine.ads().loadsStarted(), 1);
    EXPECT_EQ(s.engine.ads().advertsShown(), 0) << "never shown unasked";
}

TEST(GoogleAd, GameOverRightAfterCreationShowsNothing) {
    RaceScene s;
    s.begin();
    s.ad.GameOver();
    EXPECT_FALSE(s.engine.ads().advertShowing());
    EXPECT_EQ(s.engine.ads().advertsShown(), 0);
}

TEST(GoogleAd, GameOverAfterTheLoadShowsTheHouseAdvertOnce) {
    RaceScene s;
    s.begin();
    s.engine.runFor(sr::kLocalAdLoadSeconds + 0.1f);
    s.ad.GameOver();
    EXPECT_TRUE(s.engine.ads().advertShowing());
    s.engine.ads().closeAdvert();
    s.ad.GameOver();
    EXPECT_EQ(s.engine.ads().advertsShown(), 1) << "a shown advert is used up until the next reload";
}

TEST(GoogleAd, ARaceStartDuringALoadStartsAFreshOne) {
    RaceScene s;
    s.begin();
    s.engine.runFor(1.0f);  // the first load is still under way
    s.scenario.startMove();
    EXPECT_EQ(s.engine.ads().loadsStarted(), 2);

    s.engine.runFor(sr::kLocalAdLoadSeconds - 0.25f);  // the first load would be done by now
    s.ad.GameOver();
    EXPECT_EQ(s.engine.ads().advertsShown(), 0);
    s.engine.runFor(0.5f);
    s.ad.GameOver();
    EXPECT_EQ(s.engine.ads().advertsShown(), 1);
}

TEST(GoogleAd, ReloadBeforeCreationDoesNothing) {
    sr::Engine engine;
    googleAd& ad = engine.scene().create("ScriptObject").add<googleAd>();
    ad.finisgAd();
    ad.GameOver();
    EXPECT_EQ(engine.ads().loadsStarted(), 0);
    EXPECT_EQ(engine.ads().advertsShown(), 0);
}

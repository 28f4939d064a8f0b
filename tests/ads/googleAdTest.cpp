// The interstitial advert: loaded at creation, destroyed and reloaded at each race start,
// shown only when loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "support/RaceScene.h"

using racetest::RaceScene;

namespace {

// The local SDK with a record of every call that changes an advert, in order.
class RecordingAdSdk final : public sr::AdSdk {
public:
    // The log is held by reference, so a test can still read and clear it after the engine has
    // taken ownership of this object.
    RecordingAdSdk(const sr::Clock& clock, std::vector<std::string>& calls) : sdk_(sr::makeLocalAdSdk(clock)), calls_(calls) {}
    sr::AdHandle createInterstitial(const std::string& unit) override {
        // Forwarded before it is logged, because the entry needs the handle that the local SDK
        // hands out; buildRequest() does the same for its id.
        sr::AdHandle h = sdk_->createInterstitial(unit);
        calls_.push_back("create " + unit + " -> " + std::to_string(h));
        return h;
    }
    sr::AdRequest buildRequest() override {
        sr::AdRequest r = sdk_->buildRequest();
        calls_.push_back("request -> " + std::to_string(r.id));
        return r;
    }
    void load(sr::AdHandle h, const sr::AdRequest& r) override {
        calls_.push_back("load " + std::to_string(h) + " with " + std::to_string(r.id));
        sdk_->load(h, r);
    }
    void destroy(sr::AdHandle h) override {
        calls_.push_back("destroy " + std::to_string(h));
        sdk_->destroy(h);
    }
    void show(sr::AdHandle h) override {
        calls_.push_back("show " + std::to_string(h));
        sdk_->show(h);
    }
    // The calls from here down pass through unlogged, so the exact lists compared in the reload
    // test hold only create, request, load, destroy and show entries.
    bool isLoaded(sr::AdHandle h) const override { return sdk_->isLoaded(h); }
    bool advertShowing() const override { return sdk_->advertShowing(); }
    void closeAdvert() override { sdk_->closeAdvert(); }
    int loadsStarted() const override { return sdk_->loadsStarted(); }
    int advertsShown() const override { return sdk_->advertsShown(); }

private:
    std::unique_ptr<sr::AdSdk> sdk_;
    std::vector<std::string>& calls_;
};

}  // namespace

TEST(GoogleAd, CreationStartsALoadForTheConfiguredUnit) {
    RaceScene s;
    EXPECT_EQ(s.ad.adUnitId, kDefaultInterstitialUnit);
    // Zero before begin() shows that the load counted below comes from creation and not from
    // building the scene.
    EXPECT_EQ(s.engine.ads().loadsStarted(), 0);
    s.begin();
    EXPECT_EQ(s.engine.ads().loadsStarted(), 1);
    EXPECT_EQ(s.engine.ads().advertsShown(), 0) << "never shown unasked";
}

TEST(GoogleAd, GameOverRightAfterCreationShowsNothing) {
    RaceScene s;
    s.begin();
    // No game time is run after begin(), so the load it started cannot have finished and
    // GameOver() finds nothing to show.
    s.ad.GameOver();
    EXPECT_FALSE(s.engine.ads().advertShowing());
    EXPECT_EQ(s.engine.ads().advertsShown(), 0);
}

TEST(GoogleAd, GameOverAfterTheLoadShowsTheHouseAdvertOnce) {
    RaceScene s;
    s.begin();
    // The extra 0.1 s carries the clock clearly past the end of the load, so the result does not
    // hang on the exact step at which it completes.
    s.engine.runFor(sr::kLocalAdLoadSeconds + 0.1f);
    s.ad.GameOver();
    EXPECT_TRUE(s.engine.ads().advertShowing());
    // The advert is closed first, so that the second GameOver() is refused because the advert is
    // used up and not because one is still on screen.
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

    // With L as the load time, the clock now stands at L + 0.75 s: the first load would be
    // complete, but the one begun at 1 s has run only L - 0.25 s. An advert shown here would mean
    // that the old load had survived the race start. The next 0.5 s takes the second load to L +
    // 0.25 s.
    s.engine.runFor(sr::kLocalAdLoadSeconds - 0.25f);  // the first load would be done by now
    s.ad.GameOver();
    EXPECT_EQ(s.engine.ads().advertsShown(), 0);
    s.engine.runFor(0.5f);
    s.ad.GameOver();
    EXPECT_EQ(s.engine.ads().advertsShown(), 1);
}

TEST(GoogleAd, EachRaceStartDestroysTheAdvertThenReloadsTheSameOneWithTheSameRequest) {
    RaceScene s;
    std::vector<std::string> calls;
    // The recorder must be in place before begin(), or the create, request and first load would go
    // to the engine's default SDK and be missing from the list.
    s.engine.setAds(std::make_unique<RecordingAdSdk>(s.engine.clock(), calls));
    s.begin();
    EXPECT_EQ(calls, (std::vector<std::string>{"create scraprally-house-interstitial -> 1", "request -> 1", "load 1 with 1"}));

    calls.clear();
    s.scenario.startMove();
    s.engine.runFor(sr::kLocalAdLoadSeconds + 0.1f);  // this one finished loading
    s.scenario.startMove();
    // The first start interrupts a running load and the second follows a finished one, yet both
    // give the same pair of calls. No new create or request appears: handle 1 and request 1 are
    // reused.
    EXPECT_EQ(calls, (std::vector<std::string>{"destroy 1", "load 1 with 1", "destroy 1", "load 1 with 1"}));
}

TEST(GoogleAd, ReloadBeforeCreationDoesNothing) {
    sr::Engine engine;
    // The component is added but the engine is never run, so there is no advert handle yet, and
    // both calls must cope with that.
    googleAd& ad = engine.scene().create("ScriptObject").add<googleAd>();
    ad.finisgAd();
    ad.GameOver();
    EXPECT_EQ(engine.ads().loadsStarted(), 0);
    EXPECT_EQ(engine.ads().advertsShown(), 0);
}

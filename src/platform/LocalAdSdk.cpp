/*
 * Stands in for an advert network in memory: loading is a wait on the game clock, and showing is a
 * flag and a log line. A handle goes through load, the wait, then show. Readiness is worked out
 * when asked, from the time stored at load, so nothing has to tick.
 */
#include <map>

#include "platform/Ads.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace sr {
namespace {

class LocalAdSdk final : public AdSdk {
public:
    explicit LocalAdSdk(const Clock& clock) : clock_(clock) {}

    AdHandle createInterstitial(const std::string& adUnitId) override {
        AdHandle h = nextHandle_++;
        ads_[h] = Ad{adUnitId};
        return h;
    }
    AdRequest buildRequest() override { return AdRequest{nextRequest_++}; }

    void load(AdHandle h, const AdRequest& r) override {
        auto it = ads_.find(h);
        // buildRequest numbers from 1, so it does not start with the id 0 refused here.
        if (it == ads_.end() || r.id == 0) return;  // the SDK reports nothing; the advert just never loads
        it->second.loading = true;
        // Loading again before this time restarts the wait.
        it->second.readyAt = clock_.now() + kLocalAdLoadSeconds;
        ++loads_;
    }
    bool isLoaded(AdHandle h) const override {
        auto it = ads_.find(h);
        return it != ads_.end() && it->second.loading && clock_.now() >= it->second.readyAt;
    }
    void show(AdHandle h) override {
        if (!isLoaded(h)) return;
        // Each load allows one show; the next needs another load.
        ads_[h].loading = false;
        showing_ = true;
        ++shown_;
        logLine("advert: house advert shown for ad unit " + ads_[h].unit);
    }
    void destroy(AdHandle h) override {
        auto it = ads_.find(h);
        // The entry stays in the map, but show does nothing for it until another load.
        if (it != ads_.end()) it->second.loading = false;
    }
    bool advertShowing() const override { return showing_; }
    void closeAdvert() override { showing_ = false; }
    int loadsStarted() const override { return loads_; }
    int advertsShown() const override { return shown_; }

private:
    struct Ad {
        std::string unit;
        // Stays true once the wait is over; readyAt tells the two states apart.
        bool loading = false;
        float readyAt = 0.0f;
    };
    // Held by reference, so the clock must outlive this object.
    const Clock& clock_;
    std::map<AdHandle, Ad> ads_;
    AdHandle nextHandle_ = 1;
    int nextRequest_ = 1;
    bool showing_ = false;
    int loads_ = 0;
    int shown_ = 0;
};

}  // namespace

std::unique_ptr<AdSdk> makeLocalAdSdk(const Clock& clock) { return std::make_unique<LocalAdSdk>(clock); }

}  // namespace sr

#pragma once
// Keeps one full-screen interstitial advert loaded through the platform's advert
// SDK so it can be shown without waiting. Sits on "ScriptObject" beside Scenario,
// which throws the advert away and reloads it at every race start. The advert is
// shown only through GameOver, and only once it has finished loading.
#include <string>
#include <string_view>

#include "platform/Ads.h"
#include "platform/Component.h"

// The ad unit the game asks for unless the scene configures another. The local
// SDK answers it with the house advert.
inline constexpr std::string_view kDefaultInterstitialUnit = "scraprally-house-interstitial";

class googleAd : public sr::Component {
public:
    std::string_view componentName() const override { return "googleAd"; }

    // Ad-unit identifier of the interstitial; a setting the scene may change before creation.
    std::string adUnitId{kDefaultInterstitialUnit};

    void create() override;
    // Destroys the current advert and loads it again (called at each race start).
    void finisgAd();
    // Shows the advert if it has loaded; otherwise nothing.
    void GameOver();

private:
    void RequestInterstitial();

    sr::AdHandle interstitial = 0;  // 0 until creation; made once, never replaced
    sr::AdRequest request;          // built once at creation, reused for every load
};

#pragma once
// Interstitial-advert SDK: full-screen adverts loaded in the background and shown
// on request. The game ships a local SDK with no network: a load completes a short
// while later on the game clock, and show raises the house advert, which the
// player closes.
#include <memory>
#include <string>
#include <utility>

namespace sr {

class Clock;

// What the house advert says: the game's content writes it, the renderer draws
// it as given. An empty text is left out.
struct HouseAdvert {
    std::string title;    // large, above the car
    std::string tagline;  // below the car; "\n" breaks it into lines
    std::string badge;    // small, in the top-left corner: marks the card as an advert
};

using AdHandle = int;  // 0 = none
struct AdRequest {
    int id = 0;  // 0 = not built
};

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual AdHandle createInterstitial(const std::string& adUnitId) = 0;
    virtual AdRequest buildRequest() = 0;
    // Starts a load and returns at once.
    virtual void load(AdHandle h, const AdRequest& r) = 0;
    virtual bool isLoaded(AdHandle h) const = 0;
    // Shows a loaded advert full-screen; a shown advert is used up.
    virtual void show(AdHandle h) = 0;
    // Releases what the handle holds; a later load on it starts afresh.
    virtual void destroy(AdHandle h) = 0;

    // The full-screen advert currently over the game, if any.
    virtual bool advertShowing() const = 0;
    virtual void closeAdvert() = 0;
    virtual int loadsStarted() const = 0;
    virtual int advertsShown() const = 0;

    // The texts of the house advert that show raises.
    void setHouseAdvert(HouseAdvert advert) { houseAdvert_ = std::move(advert); }
    const HouseAdvert& houseAdvert() const { return houseAdvert_; }

private:
    HouseAdvert houseAdvert_;
};

// Seconds of game time a local load takes.
inline constexpr float kLocalAdLoadSeconds = 1.5f;
std::unique_ptr<AdSdk> makeLocalAdSdk(const Clock& clock);

}  // namespace sr

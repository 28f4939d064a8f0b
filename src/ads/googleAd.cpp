#include "ads/googleAd.h"

#include "platform/Engine.h"

void googleAd::create() { RequestInterstitial(); }

void googleAd::RequestInterstitial() {
    sr::AdSdk& sdk = engine().ads();
    interstitial = sdk.createInterstitial(adUnitId);
    request = sdk.buildRequest();  // a plain request: no targeting, keywords or extras
    sdk.load(interstitial, request);
}

void googleAd::finisgAd() {
    if (interstitial == 0) return;  // creation has not run yet
    sr::AdSdk& sdk = engine().ads();
    sdk.destroy(interstitial);
    sdk.load(interstitial, request);
}

void googleAd::GameOver() {
    if (interstitial == 0) return;
    sr::AdSdk& sdk = engine().ads();
    if (sdk.isLoaded(interstitial)) sdk.show(interstitial);
}

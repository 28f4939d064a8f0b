#include "content/ui/HouseAdvert.h"

#include <string>

#include "platform/Ads.h"
#include "state/Bilingual.h"

namespace content {
namespace {

// The card speaks both languages at once: it may show before the player has picked one.
constexpr Bilingual kTagline{"Six cars, six tracks, one clock.", "Шесть машин, шесть трасс, один секундомер."};
constexpr Bilingual kBadge{"Advert", "Реклама"};

std::string both(const Bilingual& t, std::string_view between) {
    return std::string(t.en) + std::string(between) + std::string(t.ru);
}

}  // namespace

void writeHouseAdvert(sr::AdSdk& ads) {
    ads.setHouseAdvert({"SCRAP RALLY", both(kTagline, "\n"), both(kBadge, " · ")});
}

}  // namespace content

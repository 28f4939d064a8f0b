#pragma once
// The words of the game's own advert card, which the local advert SDK shows.
namespace sr {
class AdSdk;
}

namespace content {

void writeHouseAdvert(sr::AdSdk& ads);

}  // namespace content

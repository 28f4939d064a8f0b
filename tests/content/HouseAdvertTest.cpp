// The game's own advert card: its words come from the game scene, both languages at once.
#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "platform/Ads.h"
#include "platform/Engine.h"

TEST(HouseAdvert, TheGameSceneGivesTheCardItsWords) {
    sr::Engine engine;
    EXPECT_TRUE(engine.ads().houseAdvert().title.empty()) << "the engine's SDK knows no game";
    content::assembleGame(engine);
    const sr::HouseAdvert& card = engine.ads().houseAdvert();
    EXPECT_EQ(card.title, "SCRAP RALLY");
    EXPECT_EQ(card.tagline, "Six cars, six tracks, one clock.\nШесть машин, шесть трасс, один секундомер.");
    EXPECT_EQ(card.badge, "Advert · Реклама");
}

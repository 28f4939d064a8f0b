// The main menu's screen on phones held sideways and tablets, from 4:3 to 21:9
// and at 800x480, in both languages: thumb-sized controls apart from each other,
// pressed where drawn, every label in its box with its longest text, the help,
// settings and records cards above the menu taking every touch, and the garage
// behind the menu neither peeking through its controls nor answering presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/menu/MenuUi.h"
#include "platform/text/TextLayout.h"
#include "platform/text/Utf8.h"
#include "race/TrackCatalogue.h"
#include "support/GarageGame.h"
#include "support/TextFixture.h"

using garagetest::GarageGame;

namespace {

constexpr float kThumb = 80.0f;  // canvas units: a thumb's press

struct Screen {
    int w, h;
    const char* what;
};
const Screen kScreens[] = {
    {2400, 1080, "20:9"}, {1920, 1080, "16:9"}, {1280, 720, "16:9 small"},     {800, 480, "5:3 small"},
    {1440, 1080, "4:3"},  {2520, 1080, "21:9"}, {1080, 2400, "upright phone"},
};

bool overlap(const sr::Rect& a, const sr::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.01f && h > 0.01f;
}
bool inside(const sr::Rect& in, const sr::Rect& out) {
    return in.x >= out.x - 0.01f && in.y >= out.y - 0.01f && in.x + in.width <= out.x + out.width + 0.01f &&
           in.y + in.height <= out.y + out.height + 0.01f;
}

// Whether the text fits the rect at its drawn size, or (best fit) at a size no smaller than its least.
bool fits(const sr::UiText& t, const std::string& content, const sr::Rect& r, float f) {
    const std::u32string text = sr::text::decodeUtf8(content);
    const sr::text::TextBox box{0, 0, r.width, r.height};
    sr::text::FontFace* face = uitest::gameFonts().face(t.bold);
    int px = static_cast<int>(std::lround(t.fontSize * f));
    if (t.bestFit)
        px = sr::text::bestFitSize(face, text, px, static_cast<int>(std::lround(t.minFontSize * f)), box, t.wrap);
    return sr::text::layoutText(face, std::u32string_view(text), px, box, sr::text::alignmentOf(t.alignment), t.wrap)
        .fits;
}

// Every text the menu writes into a label, in the language at hand.
struct Texts {
    const char* label;
    std::vector<std::string> en, ru;
};
const std::vector<Texts>& menuTexts() {
    static const std::vector<Texts> t{
        {"MenuTitle", {"Scrap Rally"}, {"Scrap Rally"}},
        {"GameLabel", {"Game"}, {"Игра"}},
        {"LanguageLabel", {"Language"}, {"Язык"}},
        {"QualityLabel", {"Low q", "Normal q", "High q"}, {"Низкое кач", "Нормальное кач", "Высокое кач"}},
        {"SettingLabel", {"Setting"}, {"Настройка"}},
        {"RatingLabel", {"Rating"}, {"Рейтинг"}},
        {"QuitLabel", {"Quit"}, {"Выход"}},
        {"VersionLabel", {"Ver 10.10.10"}, {"Ver 10.10.10"}},
        {"HelpLabel", {"?"}, {"?"}},
    };
    return t;
}

// The longest help pages: the second, and the fifth (longest of all in Russian).
const char* const kLongPages[2][2] = {
    {"It is better to slow down before a sharp turn, otherwise you can roll over or turn you around. Constantly "
     "pushing "
     "on the gas is not the best strategy to get to the finish line in a short time.",
     "Перед крутым поворотом лучше притормозить, иначе вы можете перевернуться или вас развернет. Постоянно давить на "
     "газ не лучшая стратегия доехать до финиша за короткое время."},
    {"By pulling down on the white knob in the garage, you can pull down the dashboard and adjust the suspensions "
     "separately along the axles. These settings are saved for each machine separately. You don't have to change them "
     "when changing cars. You can remove the panel by swiping up on the left side of the settings panel.",
     "Потянув вниз белую ручку в гараже, вы можете опустить панель настроек и настраивать подвески отдельно  по осям. "
     "Эти настройки сохраняются для каждой машины отдельно. Вам не придется при смене машины их изменять. Убрать "
     "панель можно проведя пальцем вверх по левой части панели настроек."},
};

struct Card {
    const char* shade;
    const char* card;
    std::vector<const char*> controls;  // thumb-sized, pressed where drawn
    std::vector<const char*> parts;     // drawn only: inside the card, apart from the rest
};
const Card kCards[] = {
    {"HelpPanel", "HelpCard", {"HelpPrevButton", "HelpNextButton", "HelpCloseButton"}, {"HelpText", "HelpPageNumber"}},
    {"SettingPanel",
     "SettingCard",
     {"VerticalOption", "HorizontalOption", "TiltOption", "SettingCloseButton"},
     {"SettingCaption"}},
    {"RatingPanel",
     "RatingCard",
     {"RatingCloseButton"},
     {"RatingCaption", "RatingName0", "RatingTime0", "RatingCar0", "RatingName5", "RatingTime5", "RatingCar5"}},
};

}  // namespace

class MenuUiLayout : public ::testing::TestWithParam<int> {};

TEST_P(MenuUiLayout, ThumbSizedControlsApartWithTextsInTheirBoxesAndCardsAboveTheMenu) {
    ASSERT_TRUE(uitest::gameFonts().available()) << "DejaVu Sans not found (fonts-dejavu-core)";
    const int lng = GetParam();
    GarageGame g(1280, 720, lng, true);
    g.enterGarage();              // the garage builds itself behind the menu
    g.named("HelpPanel").hide();  // a first launch opens on the help page
    for (const Screen& sc : kScreens) {
        g.engine.display().width = sc.w;
        g.engine.display().height = sc.h;
        g.frame();
        const std::string at =
            std::string(sc.what) + " " + std::to_string(sc.w) + "x" + std::to_string(sc.h) + (lng ? " ru" : " en");
        const float f = g.widget<sr::UiCanvas>("Canvas").scaleFactor();
        const sr::Rect screen{0, 0, static_cast<float>(sc.w), static_cast<float>(sc.h)};
        auto box = [&](const char* name) { return g.widget<sr::UiRect>(name).screenRect(); };
        auto thumbSized = [&](const char* name) {
            const sr::Rect r = box(name);
            EXPECT_TRUE(inside(r, screen)) << at << " " << name;
            EXPECT_GE(std::min(r.width, r.height), kThumb * f - 0.01f) << at << " " << name;
            EXPECT_EQ(g.ui.hitTest(r.center()), g.ui.control(name)) << at << " " << name;
        };

        const char* buttons[] = {"HelpButton",    "GameButton",   "LanguageButton", "QualityButton",
                                 "SettingButton", "RatingButton", "QuitButton"};
        std::vector<std::pair<const char*, sr::Rect>> placed{{"MenuTitle", box("MenuTitle")},
                                                             {"VersionLabel", box("VersionLabel")}};
        for (const char* b : buttons) {
            thumbSized(b);
            placed.emplace_back(b, box(b));
        }
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(inside(placed[i].second, screen)) << at << " " << placed[i].first;
            for (size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(overlap(placed[i].second, placed[j].second))
                    << at << " " << placed[i].first << " and " << placed[j].first;
        }
        // Most of the screen shows the garage behind the column.
        EXPECT_LE(box("MenuPanel").width, 0.45f * screen.width) << at;
        for (const Texts& t : menuTexts()) {
            auto& label = g.widget<sr::UiText>(t.label);
            for (const std::string& s : lng ? t.ru : t.en)
                EXPECT_TRUE(fits(label, s, box(t.label), f)) << at << " " << s;
        }

        // The garage behind takes no press, and none of its controls is live.
        EXPECT_FALSE(g.named("GarageScreen").shown()) << at;
        EXPECT_FALSE(g.named("SensitivityButton").shown()) << at;
        EXPECT_EQ(g.ui.control("LeaveGarageButton"), nullptr) << at;
        EXPECT_EQ(g.ui.hitTest({screen.width * 0.75f, screen.height * 0.5f}), nullptr) << at;

        for (const Card& c : kCards) {
            g.named(c.shade).show();
            g.frame();
            const sr::Rect card = box(c.card);
            EXPECT_TRUE(inside(card, screen)) << at << " " << c.card;
            std::vector<std::pair<const char*, sr::Rect>> parts;
            for (const char* p : c.controls) {
                thumbSized(p);
                parts.emplace_back(p, box(p));
            }
            for (const char* p : c.parts) parts.emplace_back(p, box(p));
            for (size_t i = 0; i < parts.size(); ++i) {
                EXPECT_TRUE(inside(parts[i].second, card)) << at << " " << parts[i].first;
                for (size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(overlap(parts[i].second, parts[j].second))
                        << at << " " << parts[i].first << " and " << parts[j].first;
            }
            // The card takes the press, or the shade around it does: never the menu below.
            for (const char* b : buttons) {
                sr::UiControl* hit = g.ui.hitTest(box(b).center());
                EXPECT_NE(hit, g.ui.control(b)) << at << " " << c.shade << " over " << b;
                if (hit) {
                    EXPECT_TRUE(inside(hit->object().get<sr::UiRect>()->screenRect(), card)) << at << " " << c.shade;
                }
            }
            g.named(c.shade).hide();
        }
    }
}

TEST_P(MenuUiLayout, CardTextsFitInTheirLongestForms) {
    ASSERT_TRUE(uitest::gameFonts().available()) << "DejaVu Sans not found (fonts-dejavu-core)";
    const int lng = GetParam();
    GarageGame g(800, 480, lng, true);  // the smallest screen, and the lowest canvas after it
    for (const Screen sc : {Screen{800, 480, "5:3 small"}, Screen{2520, 1080, "21:9"}}) {
        g.engine.display().width = sc.w;
        g.engine.display().height = sc.h;
        for (const char* shade : {"HelpPanel", "SettingPanel", "RatingPanel"}) g.named(shade).show();
        g.frame();
        const std::string at = std::string(sc.what) + (lng ? " ru" : " en");
        const float f = g.widget<sr::UiCanvas>("Canvas").scaleFactor();
        auto box = [&](const std::string& name) { return g.widget<sr::UiRect>(name).screenRect(); };
        auto expectFits = [&](const std::string& name, const std::string& s) {
            EXPECT_TRUE(fits(g.widget<sr::UiText>(name), s, box(name), f)) << at << " " << name << ": " << s;
        };

        for (const auto& page : kLongPages) expectFits("HelpText", page[lng ? 1 : 0]);
        for (const char* arrow : {"HelpPrevLabel", "HelpNextLabel"})
            expectFits(arrow, g.widget<sr::UiText>(arrow).text);

        // The options at the chosen one's size (the larger); the caption as the menu words it.
        const std::pair<const char*, Bilingual> options[] = {
            {"VerticalLabel", {"Vertical steering", "Вертикальный руль"}},
            {"HorizontalLabel", {"Horizontal steering", "Горизонтальный руль"}},
            {"TiltLabel", {"Phone tilt", "Наклон телефона"}},
        };
        for (const auto& [label, text] : options) {
            auto& t = g.widget<sr::UiText>(label);
            t.fontSize = 24;
            expectFits(label, std::string(text.pick(lng)));
            t.fontSize = 20;
        }
        expectFits("SettingCaption", lng ? "Вид рулевого управления." : "Steering view.");

        // Each track's name, a best time of seven figures (as the table writes it) and a car.
        for (int k = 0; k < kTrackCount; ++k) {
            const std::string n = std::to_string(k);
            expectFits("RatingName" + n, std::string(kTracks[static_cast<size_t>(k)].name.pick(lng)));
            expectFits("RatingTime" + n, "1234.567");
            expectFits("RatingCar" + n, lng ? "Машина 6" : "Car 6");
        }
        expectFits("RatingCaption", lng ? "Лучшее время" : "Best times");
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuUiLayout, ::testing::Values(0, 1), [](const ::testing::TestParamInfo<int>& p) {
    return std::string(p.param ? "Russian" : "English");
});

// The garage builds itself behind the menu a second after start and shows its
// panels; none of it shows or answers until the menu's screen goes, and it hides
// again when the menu comes back.
TEST(MenuOverGarage, GarageScreenHiddenWhileTheMenuIsUp) {
    GarageGame g(1280, 720, 0, true);
    g.enterGarage();
    g.named("HelpPanel").hide();  // a first launch opens on the help page
    ASSERT_TRUE(g.named("CarSelectPanel").shownSelf()) << "the garage has shown its panels";
    EXPECT_FALSE(g.named("GarageScreen").shown());
    EXPECT_EQ(g.ui.control("LeaveGarageButton"), nullptr);

    g.named("MenuScreen").hide();
    g.frame();
    EXPECT_TRUE(g.named("GarageScreen").shown());
    g.frame();  // its controls are created as they first show
    EXPECT_EQ(g.ui.hitTest(g.centre("LeaveGarageButton")), g.ui.control("LeaveGarageButton"));
    EXPECT_EQ(g.ui.hitTest(g.centre("ExitMenuButton")), g.ui.control("ExitMenuButton"));

    g.named("MenuScreen").show();
    g.frame();
    EXPECT_FALSE(g.named("GarageScreen").shown());
    EXPECT_EQ(g.ui.hitTest(g.centre("GameButton")), g.ui.control("GameButton"));
}

// What the scene hands the menu component: every reference it is given, each the
// named object the game's controls and scripts know.
TEST(MenuOverGarage, MenuComponentHoldsTheScenesControls) {
    GarageGame g(1280, 720, 0, true);
    MenuScript* menu = g.named("Menu").get<MenuScript>();
    ASSERT_NE(menu, nullptr);
    auto objectOf = [](auto& ref) -> std::string {
        auto* p = ref.get();
        return p ? std::string(p->object().name()) : std::string("(none)");
    };
    auto nameOf = [](const sr::Ref<sr::SceneObject>& ref) -> std::string {
        return ref.get() ? std::string(ref.get()->name()) : std::string("(none)");
    };
    const std::pair<std::string, std::string> objects[] = {
        {nameOf(menu->scriptObj), "ScriptObject"},
        {nameOf(menu->blackStartImage), "BlackImageStart"},
        {nameOf(menu->panMenu), "MenuScreen"},
        {nameOf(menu->blackImage), "BlackImage"},
        {nameOf(menu->directLight), "Directional Light"},
        {nameOf(menu->menuPanel), "MenuPanel"},
        {nameOf(menu->panelHelp), "HelpPanel"},
        {nameOf(menu->buttonLeftGo), "HelpPrevButton"},
        {nameOf(menu->buttonRightGo), "HelpNextButton"},
        {nameOf(menu->panelSetting), "SettingPanel"},
        {nameOf(menu->objectRul), "SteeringSlider"},
        {nameOf(menu->panelRating), "RatingPanel"},
        {objectOf(menu->can), "Canvas"},
    };
    for (const auto& [got, want] : objects) EXPECT_EQ(got, want);
    const std::pair<sr::Ref<sr::UiText>*, const char*> texts[] = {
        {&menu->game, "GameLabel"},           {&menu->qual, "QualityLabel"},
        {&menu->lngText, "LanguageLabel"},    {&menu->quit, "QuitLabel"},
        {&menu->rating, "RatingLabel"},       {&menu->move, "LeaveGarageLabel"},
        {&menu->randomMap, "SelectMapLabel"}, {&menu->exit, "ExitMenuLabel"},
        {&menu->versionText, "VersionLabel"}, {&menu->helpText, "HelpText"},
        {&menu->setting, "SettingLabel"},     {&menu->horisont, "HorizontalLabel"},
        {&menu->vertical, "VerticalLabel"},   {&menu->sensor, "TiltLabel"},
        {&menu->allText, "SettingCaption"},   {&menu->ratingCaption, "RatingCaption"},
    };
    for (const auto& [ref, want] : texts) EXPECT_EQ(objectOf(*ref), want);
    for (int k = 0; k < 6; ++k) {
        const std::string n = std::to_string(k);
        EXPECT_EQ(objectOf(menu->ratingName[static_cast<size_t>(k)]), "RatingName" + n);
        EXPECT_EQ(objectOf(menu->ratingTime[static_cast<size_t>(k)]), "RatingTime" + n);
        EXPECT_EQ(objectOf(menu->ratingCar[static_cast<size_t>(k)]), "RatingCar" + n);
    }
    EXPECT_NE(g.named("MenuScreen").get<sr::AudioSource>(), nullptr) << "the music's source";
    g.frame();
    // Nothing missing, but the music (the menu component asks for its clip).
    for (const std::string& line : g.log.lines)
        if (line.find("music") == std::string::npos) ADD_FAILURE() << "said: " << line;
}

// Each control, pressed where it is drawn, runs its own operation.
TEST(MenuOverGarage, EachControlPressedRunsItsOperation) {
    GarageGame g(1280, 720, 0, true);
    g.frame();
    ASSERT_TRUE(g.named("HelpPanel").shown()) << "a first launch opens on the help page";
    EXPECT_EQ(g.widget<sr::UiText>("HelpPageNumber").text, "1 / 6");
    g.tap("HelpNextButton");
    g.tap("HelpNextButton");
    g.frame();
    EXPECT_EQ(g.widget<sr::UiText>("HelpPageNumber").text, "3 / 6");
    g.tap("HelpPrevButton");
    g.frame();
    EXPECT_EQ(g.widget<sr::UiText>("HelpPageNumber").text, "2 / 6");
    g.tap("HelpCloseButton");
    EXPECT_FALSE(g.named("HelpPanel").shown());

    struct Press {
        const char* control;
        const char* shows;  // the card it opens, and the control that closes it
        const char* closes;
    };
    for (const Press& p : {Press{"HelpButton", "HelpPanel", "HelpCloseButton"},
                           Press{"SettingButton", "SettingPanel", "SettingCloseButton"},
                           Press{"RatingButton", "RatingPanel", "RatingCloseButton"}}) {
        g.tap(p.control);
        EXPECT_TRUE(g.named(p.shows).shown()) << p.control;
        g.tap(p.closes);
        EXPECT_FALSE(g.named(p.shows).shown()) << p.closes;
    }
    g.tap("QualityButton");
    EXPECT_EQ(g.widget<sr::UiText>("QualityLabel").text, "Normal q");
    g.tap("LanguageButton");
    EXPECT_EQ(g.widget<sr::UiText>("LanguageLabel").text, "Язык");
    EXPECT_EQ(g.widget<sr::UiText>("ExitMenuLabel").text, "Выход в меню") << "the garage's labels follow";
    g.named("SettingPanel").show();
    g.tap("TiltOption");
    EXPECT_EQ(MenuScript::setRul, 2);
    g.tap("VerticalOption");
    EXPECT_EQ(MenuScript::setRul, 0);
}

namespace {

double luminance(sr::Color c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(sr::Color a, sr::Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// The menu writes the chosen option's label green and the others black; each
// must read on its face, the chosen one's included, and a mode that is none of
// the three leaves every face light under its black label.
TEST(MenuOverGarage, SteeringOptionLabelsReadOnTheirFaces) {
    GarageGame g(1280, 720, 0, true);
    g.frame();  // the menu's creation closes the panel
    g.named("SettingPanel").show();
    const char* options[3][2] = {
        {"VerticalOption", "VerticalLabel"}, {"HorizontalOption", "HorizontalLabel"}, {"TiltOption", "TiltLabel"}};
    for (int mode : {0, 1, 2, 7}) {
        MenuScript::setRul = mode;
        for (int i = 0; i < 3; ++i)
            g.widget<sr::UiText>(options[i][1]).color = i == mode ? sr::Color{0, 1, 0, 1} : sr::Color::black();
        g.frame();
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(contrast(g.widget<sr::UiText>(options[i][1]).color, g.widget<sr::UiImage>(options[i][0]).color),
                      4.5)
                << "mode " << mode << " " << options[i][0];
    }
    MenuScript::setRul = 0;
}

TEST(MenuOverGarage, AScreenKeptWithoutItsCoverSaysSoOnceAndHidesNothing) {
    testsupport::LogCapture log;
    sr::Engine engine;
    sr::SceneObject& screen = engine.scene().create("Screen");
    auto& keeper = engine.scene().create("Keeper").add<content::menu::HiddenWhileCovered>();
    keeper.screen = &screen;
    engine.runFor(0.1f, garagetest::kFrame);
    EXPECT_TRUE(screen.shown());
    EXPECT_EQ(log.count("HiddenWhileCovered"), 1);
}

/*
 * Builds the main menu's screen and hands the references to MenuScript, whose methods the buttons
 * call. buildMenuUi() lays a touch-catching layer over the canvas, then the button column and
 * three modal cards, which start hidden. Two small components refresh the open cards each frame
 * from the menu's state. bindGarageControls() looks up the garage screen's labels and exit button
 * by name, so that screen has to be built first. HiddenWhileCovered hides one object for as long
 * as another shows.
 */
#include "content/menu/MenuUi.h"

#include <string>

#include "content/ui/UiBuild.h"
#include "menu/MenuScript.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace content::menu {

using namespace content::ui;

namespace {

// The garage's palette (content/garage/GarageUi.cpp), so the two screens read as one game.
constexpr sr::Color kColumn{0.05f, 0.05f, 0.06f, 0.72f};
constexpr sr::Color kPanel{0.07f, 0.07f, 0.09f, 0.96f};
constexpr sr::Color kShade{0, 0, 0, 0.55f};
constexpr sr::Color kGo{0.15f, 0.55f, 0.2f, 1};
constexpr sr::Color kAmber{0.55f, 0.45f, 0.12f, 0.95f};
constexpr sr::Color kCaption{1.0f, 0.85f, 0.3f, 1};
constexpr sr::Color kSlate{0.2f, 0.22f, 0.27f, 0.95f};
constexpr sr::Color kQuit{0.5f, 0.16f, 0.14f, 0.95f};
// Steering options: a light face for the black label of an option not chosen, a
// dark one behind the green label of the chosen one (green on light grey is unreadable).
constexpr sr::Color kOptionFace{0.86f, 0.88f, 0.9f, 1};
constexpr sr::Color kChosenFace{0.08f, 0.2f, 0.1f, 1};

constexpr float kPad = 24, kGap = 12;
// MenuStack reaches the same width by stretching across the column with a size delta of -2 * kPad
// = -48. Both come from kPad, so the fixed-width rows keep filling the stack.
constexpr float kStackWidth = kColumnWidth - 2 * kPad;
// Two of these and the gap between them fill one row exactly.
constexpr float kHalfWidth = (kStackWidth - kGap) * 0.5f;
constexpr Anchors kBottomCenter{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};

void bind(sr::UiButton& b, MenuScript& menu, void (MenuScript::*op)()) { b.onClick.add(sr::bindOp(&menu, op)); }

// A menu button whose label shrinks to fit (the Russian labels are longer).
Button menuButton(sr::SceneObject& parent, const std::string& name, const std::string& label, Anchors a, sr::Vec2 size,
                  sr::Vec2 pos, const char* text, sr::Color face, int fontSize = 30) {
    // The label stays on one line and may shrink from fontSize down to 18. Callers get button and
    // label back together, to bind the one and keep the other in the menu.
    Button b = button(parent, name, label, a, size, pos, text, face);
    b.label->fontSize = fontSize;
    b.label->wrap = false;
    b.label->bestFit = true;
    b.label->minFontSize = 18;
    // A margin inside the face: a long label shrinks before it touches the edges.
    b.label->object().get<sr::UiRect>()->sizeDelta = {-24, -8};
    return b;
}

// The chosen steering option's face darkens under its green label. Ticks only
// while the settings card is open.
class SteeringOptionFaces : public sr::Component {
public:
    std::string_view componentName() const override { return "SteeringOptionFaces"; }
    sr::Ref<sr::UiImage> faces[3];  // mode 0 vertical, 1 horizontal, 2 tilt
    void frameTick() override {
        // Reads the static setting anew each frame, so a face follows a change of mode no matter
        // who made it, and nobody has to notify this component.
        for (int mode = 0; mode < 3; ++mode)
            if (sr::UiImage* f = faces[mode].get()) f->color = MenuScript::setRul == mode ? kChosenFace : kOptionFace;
    }
};

// "2 / 6" under the help page: where the player is among the pages. Ticks only
// while the help card is open.
class HelpPageNumber : public sr::Component {
public:
    std::string_view componentName() const override { return "HelpPageNumber"; }
    sr::Ref<MenuScript> menu;
    sr::Ref<sr::UiText> label;
    void frameTick() override {
        const MenuScript* m = menu.get();
        sr::UiText* t = label.get();
        // With the menu or the label gone, the text is left as it was.
        if (!m || !t) return;
        // Page 2 with pageMax 6 gives "2 / 6"; a page outside 1 to pageMax, such as 0, gives an
        // empty text rather than a senseless count.
        t->text =
            m->page >= 1 && m->page <= m->pageMax ? std::to_string(m->page) + " / " + std::to_string(m->pageMax) : "";
    }
};

// A modal card: the shade over the whole screen takes every touch outside it.
sr::SceneObject& modalCard(sr::SceneObject& screen, const char* shadeName, const char* cardName, sr::Vec2 size,
                           sr::SceneObject*& card) {
    // The card is a child of the shade, so hiding the shade takes the whole dialog away. The
    // caller gets the shade as the result, to show and hide, and the card through the reference,
    // to fill.
    sr::SceneObject& shade = image(screen, shadeName, kStretch, {0, 0}, {}, kShade).object();
    sr::UiImage& face = image(shade, cardName, kCenter, size, {0, 0}, kPanel);
    face.picture = "rounded";
    card = &face.object();
    return shade;
}

sr::UiButton& closeButton(sr::SceneObject& card, const char* name, const char* label, MenuScript& menu,
                          void (MenuScript::*op)()) {
    // The button only calls op; closing the card is left to the menu's method.
    auto close = menuButton(card, name, label, kBottomCenter, {240, kMenuButtonHeight}, {0, 20}, "OK", kGo, 32);
    bind(*close.button, menu, op);
    return *close.button;
}

void buildColumn(sr::SceneObject& screen, MenuScript& menu) {
    // Anchored to the whole left edge, so a height of 0 here means no difference from the screen's
    // height.
    sr::UiImage& column = image(screen, "MenuPanel", {{0, 0}, {0, 1}, {0, 0.5f}}, {kColumnWidth, 0}, {}, kColumn);
    menu.menuPanel = &column.object();
    // The stack is centred by its height, while its rows are placed from its top. They take 4 *
    // kMenuButtonHeight + 168 units (112 for the game button, 16 + 16 + 12 + 12 for the gaps), so
    // a row added or resized here needs kStackHeight changed with it, or the column sits off
    // centre.
    sr::SceneObject& stack =
        rect(column.object(), "MenuStack", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}}, {-2 * kPad, kStackHeight});

    // The width leaves room for the square help button and one gap on the same row.
    sr::UiText& title = text(stack, "MenuTitle", kTopLeft, {kStackWidth - kMenuButtonHeight - kGap, kMenuButtonHeight},
                             {}, "Scrap Rally", {48, kCaption, sr::TextAnchor::MiddleLeft, true});
    title.wrap = false;
    title.bestFit = true;
    title.minFontSize = 30;

    auto help =
        button(stack, "HelpButton", "HelpLabel", kTopRight, {kMenuButtonHeight, kMenuButtonHeight}, {}, "?", kAmber);
    help.button->object().get<sr::UiImage>()->picture = "circle";
    help.label->fontSize = 48;
    help.label->bold = true;
    bind(*help.button, menu, &MenuScript::buttonHelpPress);

    // Offset of the next row from the stack's top, negative downwards. Each step below subtracts
    // the height of the row just placed and its gap.
    float y = -(kMenuButtonHeight + 16);
    auto game = menuButton(stack, "GameButton", "GameLabel", kTopCenter, {kStackWidth, 112}, {0, y}, "Game", kGo, 48);
    game.label->bold = true;
    bind(*game.button, menu, &MenuScript::pressButtonGame);
    // The menu keeps the label, not the button, so that it can reword it; the English text is what
    // stands until then.
    menu.game = game.label;

    // Moves on once for a pair: the two half-width buttons share this y, one held to the left edge
    // and one to the right.
    y -= 112 + 16;
    auto language = menuButton(stack, "LanguageButton", "LanguageLabel", kTopLeft, {kHalfWidth, kMenuButtonHeight},
                               {0, y}, "Language", kSlate);
    bind(*language.button, menu, &MenuScript::lngButton);
    menu.lngText = language.label;
    auto quality = menuButton(stack, "QualityButton", "QualityLabel", kTopRight, {kHalfWidth, kMenuButtonHeight},
                              {0, y}, "Low q", kSlate);
    bind(*quality.button, menu, &MenuScript::buttonQual);
    menu.qual = quality.label;

    y -= kMenuButtonHeight + kGap;
    auto setting = menuButton(stack, "SettingButton", "SettingLabel", kTopLeft, {kHalfWidth, kMenuButtonHeight}, {0, y},
                              "Setting", kSlate);
    bind(*setting.button, menu, &MenuScript::openSet);
    menu.setting = setting.label;
    auto rating = menuButton(stack, "RatingButton", "RatingLabel", kTopRight, {kHalfWidth, kMenuButtonHeight}, {0, y},
                             "Rating", kSlate);
    bind(*rating.button, menu, &MenuScript::openRating);
    menu.rating = rating.label;

    y -= kMenuButtonHeight + kGap;
    auto quit = menuButton(stack, "QuitButton", "QuitLabel", kTopCenter, {kStackWidth, kMenuButtonHeight}, {0, y},
                           "Quit", kQuit);
    bind(*quit.button, menu, &MenuScript::buttonQuit);
    menu.quit = quit.label;
}

void buildHelpCard(sr::SceneObject& screen, MenuScript& menu) {
    sr::SceneObject* card = nullptr;
    // The 520 units of height are shared out: the page runs from 28 to 358 below the top, which
    // leaves 162; the number takes 116 to 152 above the bottom, 10 under the page; the buttons
    // start 20 above the bottom. A taller page or button has to fit between these.
    sr::SceneObject& shade = modalCard(screen, "HelpPanel", "HelpCard", {960, 520}, card);
    menu.panelHelp = &shade;
    // Best fit: the longest pages (the fifth in Russian) shrink rather than spill.
    sr::UiText& page = text(*card, "HelpText", kTopCenter, {880, 330}, {0, -28}, "",
                            {30, sr::Color::white(), sr::TextAnchor::UpperLeft});
    page.wrap = true;
    page.bestFit = true;
    page.minFontSize = 18;
    menu.helpText = &page;
    // Between the page and the buttons.
    sr::UiText& number = text(*card, "HelpPageNumber", kBottomCenter, {200, 36}, {0, 116}, "",
                              {22, {1, 1, 1, 0.6f}, sr::TextAnchor::MiddleCenter});
    number.wrap = false;
    // Placed on the shade because the shade is what gets hidden: that stops the counter's ticks
    // along with the card.
    auto& counter = shade.add<HelpPageNumber>();
    counter.menu = &menu;
    counter.label = &number;

    auto prev = menuButton(*card, "HelpPrevButton", "HelpPrevLabel", kBottomLeft, {128, kMenuButtonHeight}, {24, 20},
                           "\u25C0", kSlate, 36);
    bind(*prev.button, menu, &MenuScript::buttonLeft);
    menu.buttonLeftGo = &prev.button->object();
    auto next = menuButton(*card, "HelpNextButton", "HelpNextLabel", kBottomRight, {128, kMenuButtonHeight}, {-24, 20},
                           "\u25B6", kSlate, 36);
    bind(*next.button, menu, &MenuScript::buttonRight);
    menu.buttonRightGo = &next.button->object();
    closeButton(*card, "HelpCloseButton", "HelpCloseLabel", menu, &MenuScript::closeHelp);
    // The card starts closed; panelHelp is the menu's reference to it.
    shade.hide();
}

void buildSettingCard(sr::SceneObject& screen, MenuScript& menu) {
    sr::SceneObject* card = nullptr;
    sr::SceneObject& shade = modalCard(screen, "SettingPanel", "SettingCard", {760, 540}, card);
    menu.panelSetting = &shade;
    sr::UiText& caption = text(*card, "SettingCaption", kTopCenter, {700, 60}, {0, -18}, "Steering view.",
                               {32, kCaption, sr::TextAnchor::MiddleCenter, true});
    caption.bestFit = true;
    caption.minFontSize = 20;
    menu.allText = &caption;

    // One row of the card: object names, first text, the method a press calls, and the MenuScript
    // member that receives the label. The member pointers let one loop wire up all three options.
    struct Option {
        const char* name;
        const char* label;
        const char* text;
        void (MenuScript::*op)();
        sr::Ref<sr::UiText> MenuScript::*field;
    };
    // The order matters: a row's index is also its index in SteeringOptionFaces::faces, which is
    // compared with MenuScript::setRul. Swapping rows here would darken the wrong face.
    const Option options[3] = {
        {"VerticalOption", "VerticalLabel", "Vertical steering", &MenuScript::verticalSelect, &MenuScript::vertical},
        {"HorizontalOption", "HorizontalLabel", "Horizontal steering", &MenuScript::horisontSelect,
         &MenuScript::horisont},
        {"TiltOption", "TiltLabel", "Phone tilt", &MenuScript::sensorSelect, &MenuScript::sensor},
    };
    auto& faces = shade.add<SteeringOptionFaces>();
    // The first option lies 96 units below the card's top, each further one a button height and a
    // gap lower.
    for (int i = 0; i < 3; ++i) {
        const Option& o = options[i];
        // The menu sets the label's colour and size (black 20, the chosen one green 24).
        auto b = button(*card, o.name, o.label, kTopCenter, {600, kMenuButtonHeight},
                        {0, -96 - static_cast<float>(i) * (kMenuButtonHeight + kGap)}, o.text, kOptionFace);
        b.label->fontSize = 20;
        b.label->color = sr::Color::black();
        b.label->wrap = false;
        bind(*b.button, menu, o.op);
        // Stores the label in the member this option names, for example menu.vertical for the
        // first.
        menu.*o.field = b.label;
        // The image beside the button component is its face. From the first tick on, its colour
        // comes from SteeringOptionFaces, not from the kOptionFace given above.
        faces.faces[i] = b.button->object().get<sr::UiImage>();
    }
    closeButton(*card, "SettingCloseButton", "SettingCloseLabel", menu, &MenuScript::closeSet);
    shade.hide();
}

void buildRatingCard(sr::SceneObject& screen, MenuScript& menu) {
    sr::SceneObject* card = nullptr;
    sr::SceneObject& shade = modalCard(screen, "RatingPanel", "RatingCard", {1000, 560}, card);
    menu.panelRating = &shade;
    sr::UiText& caption = text(*card, "RatingCaption", kTopCenter, {900, 56}, {0, -16}, "Best times",
                               {32, kCaption, sr::TextAnchor::MiddleCenter, true});
    caption.bestFit = true;
    caption.minFontSize = 20;
    menu.ratingCaption = &caption;

    // Six rows: the track's name, its best time, the car that set it; every
    // other row on a faint stripe so the eye keeps to its line.
    constexpr float kRowH = 54, kRowStep = 58, kFirstRow = -84;
    // Rows start 84 below the card's top and are 58 apart, 4 of it empty. The last ends at 84 + 5
    // * 58 + 54 = 428 of 560, leaving 132 for the OK button; a seventh row would run into that
    // space.
    for (int k = 0; k < 6; ++k) {
        const std::string n = std::to_string(k);
        const float y = kFirstRow - static_cast<float>(k) * kRowStep;
        sr::UiImage& row =
            image(*card, "RatingRow" + n, kTopCenter, {940, kRowH}, {0, y}, {1, 1, 1, k % 2 == 0 ? 0.06f : 0.0f});
        // Rows only show text, so they take no touches, even where their stripe is fully
        // transparent.
        row.raycastTarget = false;
        // Makes one cell of the current row. The columns span 16 to 456, 470 to 670 and 690 to 924
        // of the row's 940 units, so they never overlap; a long name shrinks, down to 16, to stay
        // in its own.
        auto cell = [&](const std::string& name, float x, float w, sr::TextAnchor align,
                        sr::Color color) -> sr::UiText& {
            sr::UiText& t = text(row.object(), name, kTopLeft, {w, kRowH}, {x, 0}, "", {26, color, align});
            t.wrap = false;
            t.bestFit = true;
            t.minFontSize = 16;
            return t;
        };
        // The same k indexes all three arrays, so one track's name, time and car land on one line.
        // Each array needs room for six.
        menu.ratingName[static_cast<size_t>(k)] =
            &cell("RatingName" + n, 16, 440, sr::TextAnchor::MiddleLeft, sr::Color::white());
        menu.ratingTime[static_cast<size_t>(k)] =
            &cell("RatingTime" + n, 470, 200, sr::TextAnchor::MiddleCenter, kCaption);
        menu.ratingCar[static_cast<size_t>(k)] =
            &cell("RatingCar" + n, 690, 234, sr::TextAnchor::MiddleLeft, {0.8f, 0.85f, 0.9f, 1});
    }
    closeButton(*card, "RatingCloseButton", "RatingCloseLabel", menu, &MenuScript::closeRating);
    shade.hide();
}

}  // namespace

void buildMenuUi(sr::SceneObject& canvas, MenuScript& menu) {
    // Its own canvas layer, so it lies above the garage and race screens whatever
    // order they are built in.
    sr::SceneObject& screen = rect(canvas, "MenuScreen", kStretch, {0, 0});
    // A nested canvas has scaling settings of its own. They are copied from the parent so that a
    // unit here is as large as on the other screens; if the parent object has no canvas, the
    // defaults stay.
    auto& layer = screen.add<sr::UiCanvas>();
    if (const sr::UiCanvas* parent = canvas.get<sr::UiCanvas>()) {
        layer.referenceSize = parent->referenceSize;
        layer.matchWidthOrHeight = parent->matchWidthOrHeight;
        layer.narrowestAspect = parent->narrowestAspect;
    }
    // This order, not the place among the canvas's children, decides what lies on top.
    layer.sortOrder = kMenuSortOrder;
    // Clear, but it takes every touch: nothing of the garage behind answers.
    screen.add<sr::UiImage>().color = {0, 0, 0, 0};
    screen.add<sr::AudioSource>().loop = true;  // the menu music
    menu.panMenu = &screen;

    buildColumn(screen, menu);
    sr::UiText& version =
        text(screen, "VersionLabel", kBottomRight, {300, 34}, {-18, 10}, std::string("Ver ") + sr::gameVersion(),
             {20, {1, 1, 1, 0.7f}, sr::TextAnchor::MiddleRight});
    version.wrap = false;
    menu.versionText = &version;
    // Last: an open card lies above the column.
    buildHelpCard(screen, menu);
    // The cards are siblings, and each opens over the column and the version label because it is
    // created after them.
    buildSettingCard(screen, menu);
    buildRatingCard(screen, menu);
}

// The names have to match those the garage's screen gives its objects. Whatever is missing is
// reported by name and the rest is still bound, so one renamed label does not cost the others.
void bindGarageControls(sr::Scene& scene, MenuScript& menu) {
    auto label = [&](const char* name) -> sr::UiText* {
        sr::SceneObject* o = scene.find(name);
        // An object that exists but carries no text counts as missing too; the menu's reference is
        // then null.
        sr::UiText* t = o ? o->get<sr::UiText>() : nullptr;
        if (!t) sr::contentError("Menu", name, "is not a text of the garage's screen; the menu cannot relabel it");
        return t;
    };
    menu.move = label("LeaveGarageLabel");
    menu.randomMap = label("SelectMapLabel");
    menu.exit = label("ExitMenuLabel");
    // The garage creates this button without an action; its click gets one only here.
    sr::SceneObject* exit = scene.find("ExitMenuButton");
    if (sr::UiButton* b = exit ? exit->get<sr::UiButton>() : nullptr)
        bind(*b, menu, &MenuScript::buttonExit);
    else
        sr::contentError("Menu", "ExitMenuButton",
                         "is not a button of the garage's screen; the garage has no way back to the menu");
}

// Applies the rule at once, so the screen does not show for a frame before the first tick.
void HiddenWhileCovered::create() { frameTick(); }

// This has to sit on an object that stays shown while the screen is hidden: a component of a
// hidden object does not tick, so it could not bring the screen back.
void HiddenWhileCovered::frameTick() {
    sr::SceneObject* s = screen.get();
    sr::SceneObject* c = cover.get();
    if (!s || !c) {
        // Runs every frame, so the flag keeps a lasting fault to a single report.
        if (!reported_)
            sr::contentError(componentName(), object().name(), "has no screen or no cover; nothing is hidden");
        reported_ = true;
        return;
    }
    // The screen's state is decided here alone: a show or hide made elsewhere is overruled at the
    // next tick. The comparison with the screen's own switch means setShown() is called only when
    // something changes.
    const bool show = !c->shown();
    if (s->shownSelf() != show) s->setShown(show);
}

}  // namespace content::menu

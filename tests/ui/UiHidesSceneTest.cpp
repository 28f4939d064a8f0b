// Which UI images hide the 3D scene under them: only a live, plain, fully
// opaque one over the whole screen (a fade at black), on any screen shape.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

using namespace sr;

namespace {

// Stretches a black image over a canvas, alters one thing about it and asks uiHidesScene whether
// the 3D scene is covered. The constructor runs one frame so that the components exist before a
// case changes them, and the test runs another before asking. Each case is repeated on three
// screen shapes.
struct Cover {
    Engine engine;
    SceneObject* canvasObj = nullptr;
    SceneObject* image = nullptr;

    Cover(int w, int h) {
        engine.display().width = w;
        engine.display().height = h;
        Scene& s = engine.scene();
        canvasObj = &s.create("Canvas");
        canvasObj->add<UiCanvas>();
        SceneObject& group = s.create("Group", canvasObj);  // a plain grouping object between
        image = &s.create("Fade", &group);
        UiRect& r = image->add<UiRect>();
        // Anchors at opposite corners with no size added make the image follow its parent's full
        // size. The group has no UiRect here, so this works out to the whole canvas.
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        image->add<UiImage>().color = {0, 0, 0, 1};
        engine.frame(1.0f / 60.0f);  // the components' creation
    }
    UiImage& img() { return *image->get<UiImage>(); }
    UiRect& rect() { return *image->get<UiRect>(); }
};

TEST(UiHidesScene, OnlyALivePlainOpaqueImageOverTheWholeScreen) {
    struct Case {
        const char* what;
        std::function<void(Cover&)> change;
        bool hides;
    };
    // The first case changes nothing and is the baseline: the cases that expect false differ from
    // it in one respect, so a wrong answer points at that respect.
    const Case cases[] = {
        {"a black fade at its darkest", [](Cover&) {}, true},
        {"any colour, if opaque", [](Cover& c) { c.img().color = {0.9f, 0.2f, 0.1f, 1}; }, true},
        {"a fade not yet dark", [](Cover& c) { c.img().color.a = 0.99f; }, false},
        {"a picture (its own alpha may show the scene)", [](Cover& c) { c.img().picture = "rounded"; }, false},
        {"a button (its tint may fade it)", [](Cover& c) { c.image->add<UiButton>(); }, false},
        {"two pixels short of each side", [](Cover& c) { c.rect().sizeDelta = {-4, 0}; }, false},
        {"moved half the screen up", [](Cover& c) { c.rect().anchoredPosition = {0, 400}; }, false},
        {"turned", [](Cover& c) { c.rect().rotation = 10; }, false},
        {"under a turned parent",
         [](Cover& c) {
             // The group gets a rect that also fills the canvas, so its 5 degree turn is all that
             // can uncover the screen's corners.
             UiRect& r = c.image->parent()->add<UiRect>();
             r.anchorMin = {0, 0};
             r.anchorMax = {1, 1};
             r.sizeDelta = {0, 0};
             r.rotation = 5;
         },
         false},
        {"hidden", [](Cover& c) { c.image->hide(); }, false},
        {"its canvas hidden", [](Cover& c) { c.canvasObj->hide(); }, false},
    };
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{800, 480}})
        for (const Case& k : cases) {
            // A new scene for each case, as a hidden object or an added button would otherwise
            // carry over into the next one.
            Cover c(w, h);
            k.change(c);
            c.engine.frame(1.0f / 60.0f);
            EXPECT_EQ(uiHidesScene(c.engine.scene()), k.hides) << k.what << " at " << w << "x" << h;
        }
}

}  // namespace

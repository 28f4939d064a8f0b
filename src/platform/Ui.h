#pragma once
// The UI model: widgets are components on scene objects under a canvas. The
// renderer draws them; the UiSystem turns pointer events into widget events.
//
// Coordinates: canvas units, y up, origin at the bottom-left of the canvas, like
// screen pixels with y up. A canvas scales its reference size to the screen.
// Every control that the game binds, and every text a component writes, has a
// unique object name; tests and the script runner find controls by it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sr {

template <class... A>
class Event {
public:
    using Handler = std::function<void(A...)>;
    void add(Handler h) { handlers_.push_back(std::move(h)); }
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    void operator()(A... a) const {
        auto copy = handlers_;  // a handler may add handlers
        for (auto& h : copy) h(a...);
    }

private:
    std::vector<Handler> handlers_;
};

// Binds an event to an operation of a component; does nothing once it is gone.
template <class T>
std::function<void()> bindOp(T* target, void (T::*op)()) {
    Ref<T> ref(target);
    return [ref, op] {
        if (T* t = ref.get()) (t->*op)();
    };
}

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class UiCanvas : public Component {
public:
    std::string_view componentName() const override { return "UiCanvas"; }
    Vec2 referenceSize{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0 scale by width, 1 by height, between: log-blend
    // A screen narrower than this (width / height: a 4:3 tablet, a phone held
    // upright) scales to keep the canvas as wide as this shape's screen gets, so
    // a layout made for a phone held sideways keeps every control and panel on the
    // screen. At the reference shape it keeps the reference width. 0: no limit.
    float narrowestAspect = 16.0f / 9.0f;
    int sortOrder = 0;                // higher draws on top and gets pointers first
    void create() override;           // reports an unusable reference size
    // Canvas units -> screen pixels for the current display size.
    float scaleFactor() const;
    // Size of the canvas in canvas units (screen size / scale factor).
    Vec2 size() const;
};

// Rectangle of a UI object relative to its parent's rectangle (Unity-style anchors).
class UiRect : public Component {
public:
    std::string_view componentName() const override { return "UiRect"; }
    Vec2 anchorMin{0.5f, 0.5f};   // 0..1 of the parent rect
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};       // 0..1 of this rect
    Vec2 sizeDelta{100, 100};     // size beyond the anchors' span, canvas units
    Vec2 anchoredPosition{0, 0};  // pivot offset from the anchors' reference point
    float rotation = 0.0f;        // degrees about the screen normal, counter-clockwise

    void setSize(Vec2 s) { sizeDelta = s; }  // with anchorMin == anchorMax, the size
    // This rect in canvas units (rotation not applied), and in screen pixels.
    Rect canvasRect() const;
    Rect screenRect() const;
    // Whether a screen point (pixels, y up) falls inside, rotation included.
    bool containsScreenPoint(Vec2 p) const;
    // A screen point turned back by `rotation` about the pivot: the point in the
    // rect's own unrotated frame, comparable with screenRect().
    Vec2 unrotatedScreenPoint(Vec2 p) const;
    UiCanvas* canvas() const;
    void create() override;  // reports a rect with no canvas above it
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class UiText : public Component {
public:
    std::string_view componentName() const override { return "UiText"; }
    std::string text;
    Color color = Color::black();
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bold = false;
    // Best fit: the text shrinks from fontSize down to minFontSize until it fits its rect.
    bool bestFit = false;
    int minFontSize = 10;
};

class UiImage : public Component {
public:
    std::string_view componentName() const override { return "UiImage"; }
    Color color = Color::white();
    std::string picture;          // name of a generated picture (UiPictures); empty = plain colour
    bool raycastTarget = true;    // blocks pointers to what lies below
};

// Whether a live, plain, fully opaque UiImage (no picture, no button, nothing
// turned) covers the whole screen: the 3D scene under it cannot be seen (a fade
// at black). Renderers use it to draw that scene only as far as readying it.
bool uiHidesScene(Scene& scene);

// Pictures for UiImage::picture: RGBA images generated in code, known by name.
// The image's colour tints the picture. Built in: "circle" (a soft-edged disc),
// "ring" and "rounded" (a rounded rectangle, for buttons and panels).
struct UiPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
    // Texels along each edge drawn unstretched (nine-slice: the corners keep their
    // shape on any rect, at one screen pixel a texel); 0 stretches the whole picture.
    int border = 0;
    int version = 0;  // bumped by every define of the name
    // Nine-slice pictures: bit j * 3 + i (column i, row j from the top) is set when
    // every texel of that slice is opaque white, so the slice looks the same drawn
    // as a plain quad of the tint. Sampling a texture is most of what a UI pixel
    // costs on a software rasteriser, and a rounded panel is plain but for its
    // corners. Kept up to date by define().
    std::uint16_t whiteSlices = 0;
    void findWhiteSlices();
};
class UiPictures {
public:
    // Adds or replaces a picture; a size that does not match the pixels is refused with a log line.
    static void define(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba, int border = 0);
    // Null (and one log line per name) for a name nobody defined.
    static const UiPicture* find(const std::string& name);

private:
    static std::map<std::string, UiPicture, std::less<>>& table();
};

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;  // screen pixels, y up
    Vec2 delta;     // since the last event of this pointer
};

// Anything that reacts to pointers; the widgets below derive from it.
class UiControl : public Component {
public:
    bool interactable = true;
    // Pointer hooks, called by the UiSystem for the control under (or holding) the pointer.
    virtual void pointerDown(const PointerEvent& e) {}
    virtual void pointerMove(const PointerEvent& e) {}
    virtual void pointerUp(const PointerEvent& e, bool overControl) {}
    // The capture of that pointer was dropped with no up (the control was hidden).
    virtual void pointerCancel(int pointerId) {}
    bool pressed() const { return pressCount_ > 0; }

private:
    friend class UiSystem;
    int pressCount_ = 0;
};

class UiButton : public UiControl {
public:
    std::string_view componentName() const override { return "UiButton"; }
    Event<> onPress;    // pointer went down on the button
    Event<> onRelease;  // that pointer went up (anywhere)
    Event<> onClick;    // down and up on the button
    // A tap from code (script runner, tests): press, release and click.
    void tap();
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool overControl) override;
};

class UiSlider : public UiControl {
public:
    std::string_view componentName() const override { return "UiSlider"; }
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Event<float> onValueChanged;
    Event<> onRelease;  // the pointer that dragged it went up

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); fires onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    // The value a pointer at this screen point would set.
    float valueAt(Vec2 screenPoint) const;
    void pointerDown(const PointerEvent& e) override;
    void pointerMove(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool overControl) override;

private:
    float clampValue(float v) const;
    float value_ = 0.0f;
};

class UiDropdown : public UiControl {
public:
    std::string_view componentName() const override { return "UiDropdown"; }
    std::vector<std::string> options;
    Event<int> onValueChanged;
    int value() const { return value_; }
    // Selects an entry (clamped to the options); fires onValueChanged when it changes.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    bool expanded() const { return expanded_; }
    void setExpanded(bool e) { expanded_ = e; }
    // Option rectangles of the open list, in screen pixels: below the dropdown,
    // one dropdown height each, option 0 first; above it when the screen has no
    // room below. The dropdown's rotation is not applied to the list.
    Rect optionScreenRect(int index) const;
    // The option of the open list under a screen point, or -1.
    int optionAt(Vec2 screenPoint) const;
    void pointerDown(const PointerEvent& e) override;

private:
    int value_ = 0;
    bool expanded_ = false;
};

class UiDragArea : public UiControl {
public:
    std::string_view componentName() const override { return "UiDragArea"; }
    Event<const PointerEvent&> onPointerDown;
    Event<const PointerEvent&> onBeginDrag;
    Event<const PointerEvent&> onDrag;
    Event<const PointerEvent&> onEndDrag;
    Event<const PointerEvent&> onPointerUp;
    float dragThreshold = 5.0f;  // screen pixels before a press becomes a drag
    void pointerDown(const PointerEvent& e) override;
    void pointerMove(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool overControl) override;
    void pointerCancel(int pointerId) override;
    bool dragging(int pointerId) const;  // that pointer has passed the threshold

private:
    struct Track { int id; Vec2 start; bool dragging; };
    std::vector<Track> tracks_;
};

// Pointer dispatch. Hosts (window input, script runner, tests) queue events;
// they are dispatched in the input phase of the frame. Several pointers at once:
// each pointer is captured by the control it went down on until it goes up.
// Pointer ids are the host's: the mouse, every finger and every pen tip its own
// (the window host's event pump numbers them), so all of them work at once.
//
// While the house advert shows (engine.ads().advertShowing()) it covers the
// game: new presses reach no control; a tap (down and up) on its close control
// closes it. Presses made before it appeared still get their moves and ups.
class UiSystem : public System {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}
    void pointerDown(int id, Vec2 screenPos);
    void pointerMove(int id, Vec2 screenPos);
    void pointerUp(int id, Vec2 screenPos);
    // The advert's close control on a screen of that size, pixels (y up): a
    // square in the top-right corner, never under 48 px a side.
    static Rect advertCloseRect(float screenWidth, float screenHeight);
    // Dispatches queued events now (the engine calls this in the input phase).
    void dispatchInput() override;
    // The topmost interactable control under a screen point, or nullptr.
    UiControl* hitTest(Vec2 screenPos) const;
    // Named control lookup for scripts: a live UiControl on the object of that name.
    UiControl* control(std::string_view objectName) const;
    std::vector<UiControl*> controls() const;

private:
    enum class Kind { Down, Move, Up };
    struct Queued { Kind kind; int id; Vec2 pos; };
    struct Held { int id; Ref<UiControl> control; Vec2 last; };
    void deliverDown(int id, Vec2 pos);
    void deliverMove(int id, Vec2 pos);
    void deliverUp(int id, Vec2 pos);
    void release(Held h, Vec2 pos, bool overControl);
    void dropStaleCaptures();
    bool advertTakesDown(int id, Vec2 pos);  // true when the advert swallowed the press
    bool advertTakesUp(int id, Vec2 pos);
    std::vector<UiDropdown*> openDropdowns() const;  // live and expanded, topmost first
    Engine& engine_;
    std::vector<Queued> queue_;
    std::vector<Held> held_;
    std::vector<int> advertPresses_;  // pointers that went down on the advert's close control
};

}  // namespace sr

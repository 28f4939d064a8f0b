// Garage: creation, building the room, garage mode, seating the driver and
// preparing the replacement of the car.
#include "garage/Garage.h"

#include <string>

#include "camera/CamMove.h"
#include "menu/BlackImage.h"
#include "platform/Clock.h"
#include "platform/WorkNotes.h"
#include "race/Scenario.h"
#include "state/SharedField.h"
#include "vehicle/ButtonManager.h"

// The 0 given for numCarGame is outside the range isCarNumber accepts; create() puts in 1.
void shareGarageFields(SharedFields& fields) {
    fields.add("Garage.numCarGame", Garage::numCarGame, 0);
    fields.add("Garage.btn", Garage::btn, false);
    fields.add("Garage.premCreate", Garage::premCreate, false);
}

namespace {

// The room, in world metres and degrees; the root stands at the origin unturned,
// so these are also the pieces' poses under it.
constexpr sr::Vec3 kLamps[4] = {{-6, 7, 1}, {14, 7, 1}, {-1, 7, -12}, {2, 7, 18}};
// Paired by index with kWallTurns: createGarage stands wall i at kWalls[i] turned by
// kWallTurns[i], so a change of order in one array needs the same change in the other.
constexpr sr::Vec3 kWalls[4] = {{38.18f, 8.67f, 1}, {38.18f, 8.67f, -39.2f}, {-1.5f, 8.67f, -39.2f}, {-41, 8.67f, -39.2f}};
constexpr sr::Vec3 kWallTurns[4] = {{0, 0, 0}, {0, 0, 0}, {0, 90, 0}, {0, 90, 0}};
constexpr float kFirstTileX = -13.77f, kTileStepX = 10.41f;  // m
constexpr float kFirstTileZ = -10.38f, kTileStepZ = 14.04f;  // m
constexpr sr::Vec3 kDoor{0.85f, 4.23f, 23.48f};
constexpr sr::Vec3 kGarageCarDrop{-4, 2, 2};

// Driver's seat in car 1..6, in the car's frame, m.
constexpr sr::Vec3 kSeats[6] = {{-0.384f, 0.55f, -1.158f}, {-0.634f, 0.996f, -0.36f}, {-0.478f, 0.353f, -3.039f},
                                {-0.96f, 1.439f, -0.81f},  {-0.52f, 1.5f, -1.84f},     {-0.356f, 0.0517f, 0.96f}};
constexpr sr::Vec3 kDriverTurn{3, 180, 0};  // the figure's world Euler angles, whatever the car's

// Guards the seat table, which is indexed by k - 1, and the two look-ups at the end, which answer
// with car 6 for a number they do not know.
bool isCarNumber(int k) { return k >= 1 && k <= 6; }

// Climbs the parent chain from o. An object counts as below itself, and a null o gives false.
bool isBelow(const sr::SceneObject* o, const sr::SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

// Publishes the methods under text names, so that they can be started without this class's type.
// Renaming a method leaves its text name as it was; changing the text breaks whoever asks for it
// by that name.
Garage::Garage() {
    defineOperation("createCarGarage", [this] { createCarGarage(); });
    defineOperation("createGarage", [this] { createGarage(); });
    defineOperation("offPanel", [this] { offPanel(); });
    defineOperation("search", [this] { search(); });
    defineOperation("createDriver", [this] { createDriver(); });
    defineOperation("select1", [this] { select1(); });
    defineOperation("select2", [this] { select2(); });
    defineOperation("select3", [this] { select3(); });
    defineOperation("select4", [this] { select4(); });
    defineOperation("select5", [this] { select5(); });
    defineOperation("select6", [this] { select6(); });
    defineOperation("closeGarage", [this] { closeGarage(); });
    defineOperation("pressRandomMap", [this] { pressRandomMap(); });
    defineOperation("closeRandomMap", [this] { closeRandomMap(); });
    defineOperation("dropMap", [this] { dropMap(); });
    // The С after "Ok" here, and the one after "Map" in "buttonMapСlose", is the Cyrillic letter.
    // A name typed with the Latin C does not match.
    defineOperation("buttonOkСClose", [this] { buttonOkСClose(); });
    defineOperation("buttonMapOpen", [this] { buttonMapOpen(); });
    defineOperation("buttonMapСlose", [this] { buttonMapСlose(); });
}

// Looks up the components the other methods rely on. A missing reference is reported and left
// null, and the set-up goes on, so later code must check before use. It has to run before
// createCarGarage, or im1 to im6 are still empty and no car button is highlighted.
void Garage::create() {
    if (selectCar) {
        selectCarTr = selectCar->get<sr::UiRect>();
        if (!selectCarTr) faults_.report("selectCar carries no UI rectangle; the car strip does not move");
    } else {
        faults_.report("selectCar is not assigned; the car strip does not move");
    }
    setShown(randomMapPanel, "randomMapPanel", false);
    if (panelInfo) {
        panelInfoTr = panelInfo->get<sr::UiRect>();
        if (!panelInfoTr) faults_.report("panelInfo carries no UI rectangle; the info panel does not slide");
    } else {
        faults_.report("panelInfo is not assigned; the info panel does not slide");
    }
    numCarGame = 1;
    const sr::Ref<sr::SceneObject>* buttons[6] = {&b1, &b2, &b3, &b4, &b5, &b6};
    // Pointers to the members themselves, so that the loop fills im1 to im6 in place. A button
    // that is unassigned and one without an image end in the same report.
    sr::Ref<sr::UiImage>* images[6] = {&im1, &im2, &im3, &im4, &im5, &im6};
    for (int i = 0; i < 6; ++i) {
        const sr::Ref<sr::SceneObject>& b = *buttons[i];
        *images[i] = b ? b->get<sr::UiImage>() : nullptr;
        if (!*images[i]) faults_.report("b" + std::to_string(i + 1) + " carries no UI image; its highlight is not shown");
    }
    setShown(textMove, "textMove", true);
}

// Builds the room under a new root object at each call; an earlier room is not removed here.
// Pieces without a template are skipped one by one, so the rest of the room still appears.
void Garage::createGarage() {
    sr::SceneObject& root = scene().create("Garage");
    setShown(dirLight, "dirLight", false);

    // Filled from the constants at each build, so values put into these members beforehand are
    // overwritten.
    LightGar = {kLamps[0], kLamps[1], kLamps[2], kLamps[3]};
    wallTransform = {kWalls[0], kWalls[1], kWalls[2], kWalls[3]};
    wallRotate = {kWallTurns[0], kWallTurns[1], kWallTurns[2], kWallTurns[3]};
    for (int i = 0; i < 4; ++i) {
        place(lightGo, "lightGo", LightGar[i], {}, &root);
        place(wallGo, "wallGo", wallTransform[i], wallRotate[i], &root);
    }

    // The cursor sums in single precision, as the tile positions are given.
    xStart = kFirstTileX;
    zStart = kFirstTileZ;
    // Lays twelve floor tiles in three rows of four. In a row x runs -13.77, -3.36, 7.05, 17.46;
    // the rows lie at z -10.38, 3.66 and 17.70.
    for (int row = 0; row < 3; ++row) {
        for (int tile = 0; tile < 4; ++tile) {
            place(bottomGo, "bottomGo", {xStart, 0.0f, zStart}, {}, &root);
            xStart += kTileStepX;
        }
        // Back to the first column; without this the second row would start at x 27.87, past the
        // end of the first.
        xStart = kFirstTileX;
        zStart += kTileStepZ;
    }

    place(door, "door", kDoor, {}, &root);
    // From here on the copies are kept in members, unlike the lamps, walls, tiles and door, which
    // can be reached only through the root. A member is null when its template is unassigned.
    instrGo = place(instr, "instr", {19, 2, 15}, {0, -90, 0}, &root);
    balGo = place(bal, "bal", {19, 1.2f, 12}, {0, -90, 0}, &root);
    balGo2 = place(bal2, "bal2", {19, 1.2f, 10.5f}, {0, -130, 0}, &root);
    stanokGo = place(stanok, "stanok", {17, 1, 6}, {0, -90, 0}, &root);
    tualGo = place(tual, "tual", {16, 0, -12}, {0, 0, 0}, &root);
    tableGo = place(table, "table", {-15, 0, 22}, {0, 90, 0}, &root);
    rubGo = place(rub, "rub", {-18.1f, 5, 17}, {0, 180, 0}, &root);

    setShown(panelSelect, "panelSelect", true);
    setShown(panelInfo, "panelInfo", true);
}

// Clears the highlight from all six car buttons, so that createCarGarage can then mark just one.
// Missing images are passed over silently, as create() has already reported them.
void Garage::whiteButton() {
    for (const sr::Ref<sr::UiImage>* im : {&im1, &im2, &im3, &im4, &im5, &im6})
        if (sr::UiImage* i = im->get()) i->color = colWhite;
}

// Enters garage mode: builds the room, places the chosen car, hides the driving controls and
// refreshes the tuning panel. A bad car number or a missing reference costs only its own part, and
// the remaining steps still run.
void Garage::createCarGarage() {
    sr::NotedWork note("garage build");
    whiteButton();
    createGarage();
    if (Scenario* s = scenario()) s->prepareChosenTrack();
    const int k = numCarGame;
    if (sr::UiButton* leave = ButtonCloseGarage.get())
        leave->interactable = true;
    else
        faults_.report("ButtonCloseGarage is not assigned; the garage cannot be left");
    setShown(textMove, "textMove", true);
    if (!isCarNumber(k)) {
        faults_.report("numCarGame " + std::to_string(k) + " is not a car; no car is placed");
    } else if (sr::SceneObject* car = place(carTemplateOf(k), "car" + std::to_string(k), kGarageCarDrop, {}, nullptr)) {
        // search() and createDriver() find the car by this name, so it must be set before either
        // is called. The button is highlighted only when a car was really placed.
        car->setName("player");
        if (sr::UiImage* i = imageOf(k).get()) i->color = colSelect;
    }
    offPanel();
    setShown(buttonMove, "buttonMove", true);
    // Comes last, when the car has its name and the panels are up.
    invokeOnScript("Tunning", "wiewOp");
}

// Takes the display from driving to garage: the driving controls go, the scenario's offSec runs,
// and the camera is told by garMode. The flag is set even if panels or the scenario are missing.
void Garage::offPanel() {
    setShown(panelPedal, "panelPedal", false);
    setShown(speedPanel, "speedPanel", false);
    setShown(rotatePanel, "rotatePanel", false);
    setShown(buttonCam, "buttonCam", false);
    if (Scenario* s = scenario()) s->offSec();
    CamMove::garMode = true;
}

// Puts the driver figure into the car named "player", so createCarGarage must have placed one.
// Without a car it stops before rasingOn is cleared; without a figure template it still clears it.
void Garage::createDriver() {
    sr::SceneObject* car = scene().find("player");
    if (!car) {
        faults_.report("no \"player\" car to seat the driver in; no driver is made");
        return;
    }
    if (sr::SceneObject* figure = place(man, "man", object().placement().position(), {}, nullptr)) {
        // Attach first: the seat is given in the car's frame, so car 2 gets kSeats[1], {-0.634,
        // 0.996, -0.36}, relative to the car. With a number outside 1 to 6 the figure is not moved
        // to a seat.
        figure->attachTo(car, true);
        if (isCarNumber(numCarGame)) figure->placement().setLocalPosition(kSeats[numCarGame - 1]);
        figure->placement().setEulerAngles(kDriverTurn);
    }
    Scenario::rasingOn = false;
}

// Clears the way for another car: removes the present one, raises btn and stores the camera pose
// in CamMove's statics. btn is raised even when there was no car to remove.
void Garage::search() {
    // One second ahead on the game clock: called at 12.5, it stores 13.5.
    CamMove::allTime = clock().now() + 1.0f;
    CamMove::premPlayer = false;
    sr::SceneObject* car = scene().find("player");
    CamMove* rig = cameraAll ? cameraAll->get<CamMove>() : nullptr;
    if (car) {
        // In the cockpit view the camera rides on the car: hang it back on the
        // pivot first, or it would go with the car.
        if (rig && isBelow(&rig->object(), car)) rig->aroundCam();
        scene().destroy(car);
    }
    btn = true;
    if (sr::SceneObject* c = cam.get()) {
        // Local values, relative to the camera's parent, and read only after aroundCam may have
        // hung the rig back on its pivot. Read earlier, they could belong to the cockpit view.
        CamMove::posCam = c->placement().localPosition();
        CamMove::rotCam = c->placement().localEulerAngles();
    } else {
        faults_.report("cam is not assigned; the camera pose is not kept across the car change");
    }
}

// --- helpers ---

sr::SceneObject* Garage::place(const sr::Template& t, std::string_view field, sr::Vec3 position, sr::Vec3 euler,
                               sr::SceneObject* root) {
    // An unassigned template is reported under its field name and gives null, so callers that use
    // the copy must check it.
    if (!t) {
        faults_.report(std::string(field) + " is not assigned; that piece is left out");
        return nullptr;
    }
    sr::SceneObject* copy = scene().instantiate(t, position, sr::Quat::euler(euler));
    // The position and angles were applied in the world before this, and a null root leaves the
    // copy unattached, as the car needs.
    if (copy && root) copy->attachTo(root, true);
    return copy;
}

void Garage::setShown(const sr::Ref<sr::SceneObject>& o, std::string_view field, bool on) {
    if (sr::SceneObject* p = o.get())
        p->setShown(on);
    else
        faults_.report(std::string(field) + " is not assigned");
}

// Clears the flag before the image is shown, so that a value left by an earlier fade is not taken
// for this one. A missing image does not stop the caller.
void Garage::startFade() {
    BlackImage::black = false;
    if (sr::SceneObject* fade = blackIm.get())
        fade->show();
    else
        faults_.report("blackIm is not assigned; the change happens without a fade");
}

void Garage::clickSound() {
    if (ButtonManager* b = scriptObj ? scriptObj->get<ButtonManager>() : nullptr)
        b->clickSound();
    else
        faults_.report("scriptObj carries no ButtonManager; no click sound");
}

// Looks the component up afresh at each call and may return null, which callers must check; the
// report has then already been made.
Scenario* Garage::scenario() {
    if (Scenario* s = scriptObj ? scriptObj->get<Scenario>() : nullptr) return s;
    faults_.report("scriptObj carries no Scenario");
    return nullptr;
}

// Reaches a component by text names, without its type. A missing holder, component or operation
// all lead to the same report.
void Garage::invokeOnScript(std::string_view component, std::string_view operation) {
    if (const sr::SceneObject* holder = scriptObj.get(); holder && holder->invokeOn(component, operation)) return;
    faults_.report("scriptObj carries no " + std::string(component) + " with " + std::string(operation) +
                   "; the panel texts stay as they are");
}

// Any number outside 1 to 5 gives car6, so 0 would too; check with isCarNumber first, as
// createCarGarage does.
const sr::Template& Garage::carTemplateOf(int k) const {
    switch (k) {
        case 1: return car1;
        case 2: return car2;
        case 3: return car3;
        case 4: return car4;
        case 5: return car5;
        default: return car6;
    }
}

// Must keep the same numbering as carTemplateOf, or the highlight would land on another car's
// button.
const sr::Ref<sr::UiImage>& Garage::imageOf(int k) const {
    switch (k) {
        case 1: return im1;
        case 2: return im2;
        case 3: return im3;
        case 4: return im4;
        case 5: return im5;
        default: return im6;
    }
}

#pragma once
// Suspension tuning per car and axle, the steering curve and the tuning panel's
// help texts, on "ScriptObject".
//
// Each of the six cars keeps, for its front (F) and rear (B) axle, a spring
// force, a damper rate and a suspension travel in the preference store
// ("carSF3", "carDB3", "carDsF3", ...). The panel shows the values of the chosen
// car for one axle; moving a slider changes only the shown value, letting go of
// it stores that value and applies the three shown values to the two wheels of
// that axle. Every new car has all six of its values applied two seconds after
// it is created, when its controller calls getData.
//
// The scene assigns the references marked (scene); everything else is set here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/PhysicsTypes.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/WheelCollider.h"
#include "state/Bilingual.h"
#include "state/ReportOnce.h"

class Tunning : public sr::Component {
public:
    Tunning();
    std::string_view componentName() const override { return "Tunning"; }

    // --- fields, in declared order ---
    sr::Ref<sr::SceneObject> allScript;   // (scene) carries ButtonManager, for the click sound
    sr::Ref<sr::UiText> setText;          // (scene) the panel's title
    sr::Ref<sr::UiDropdown> drop;         // (scene) axle selector: 0 front, 1 rear
private:
    std::vector<std::string> m_DropOptionsE;  // axle names, English (creation)
    std::vector<std::string> m_DropOptionsR;  // axle names, Russian (creation)
public:
    sr::Ref<sr::UiText> springText;       // (scene) label of the spring slider
    sr::Ref<sr::UiText> damperText;       // (scene) label of the damper slider
    sr::Ref<sr::UiText> distText;         // (scene) label of the travel slider
    sr::Ref<sr::UiText> valueSpr;         // (scene) shown spring force
    sr::Ref<sr::UiText> valueDam;         // (scene) shown damper rate
    sr::Ref<sr::UiText> valueDist;        // (scene) shown travel
    sr::Ref<sr::SceneObject> panelHelp;   // (scene) help panel, hidden at creation
    sr::Ref<sr::UiText> textHelp;         // (scene) its text
private:
    std::string helpText;                 // the help text to show
public:
    sr::Ref<sr::UiSlider> slSpring;       // (scene) spring force / 10000, 0.5..5
    sr::Ref<sr::UiSlider> slDamper;       // (scene) damper rate / 1000, 1..15
    sr::Ref<sr::UiSlider> slDist;         // (scene) travel in m, 0.1..0.6
    float setSpring = 25000.0f;           // N/m, default spring force
    float setDamper = 4500.0f;            // N·s/m, default damper rate
    float setDist = 0.3f;                 // m, default travel
private:
    float springData = 0.0f;              // N/m, shown for the chosen car and axle
    float damperData = 0.0f;              // N·s/m, shown
    float distData = 0.0f;                // m, shown
    sr::Ref<sr::SceneObject> FL, FR, BL, BR;           // the player car's wheels, by path
public:
    sr::Ref<sr::SceneObject> opisanie;    // (scene) carries the car description's text
private:
    sr::Ref<sr::UiText> textOpisanie;     // creation: the text of opisanie
    sr::Ref<sr::WheelCollider> FLcol, FRcol, BLcol, BRcol;
    sr::JointSpring FLjs, FRjs, BLjs, BRjs;  // last spring record written to each wheel
    int num = 0;                          // car whose keys getData read
    float springDataF = 0.0f, damperDataF = 0.0f, distDataF = 0.0f;  // front, read by getData
    float springDataB = 0.0f, damperDataB = 0.0f, distDataB = 0.0f;  // rear, read by getData
public:
    sr::Ref<sr::UiSlider> helmSlider;     // (scene) steering-curve exponent, 1 (linear) .. 2
    sr::Ref<sr::UiText> helmText;         // (scene) its label
    sr::Ref<sr::UiText> log;              // (scene) label of its end at 2
    sr::Ref<sr::UiText> linear;           // (scene) label of its end at 1

    // --- operations ---
    void create() override;

    // Axle selector changed: show that axle's values.
    void dropDown();
    // Refreshes the panel for the current car and language: front axle, labels,
    // axle names, the car's values (when a car stands) and its description.
    void wiewOp();
    // Sliders moved: the shown value only.
    void changeS();
    void changeD();
    void changeDs();
    // Sliders let go: store the shown value for the chosen axle and apply it.
    void upSliderStr();
    void upSliderDamp();
    void upSliderDist();
    // Applies the three shown values to the chosen axle's wheels of "player".
    void recordData();
    // Applies all six stored values of car Garage::numCarGame to "player".
    void getData();

    // Steering curve and help panel.
    void sliderHelmCange();
    void buttonHelmHelp();
    void buttonSpring();
    void buttonDamper();
    void buttonDist();
    void buttonClose();

private:
    friend struct TunningProbe;  // tests read the shown values

    void printSpr();
    void dataW();
    void setSlider();
    void forLeft();
    void forRight();
    void backLeft();
    void backRight();
    void textView();

    // One quantity of the suspension, for the shared bodies of the operations above.
    enum class Quantity { Spring, Damper, Travel };
    void commit(Quantity q);
    void help(const Bilingual& text);
    // The value stored under `key`; nothing when it is absent or 0, and nothing
    // after a log line when it lies outside what the sliders can set.
    std::optional<float> stored(Quantity q, std::string_view key) const;
    float defaultOf(Quantity q) const;
    void findWheels();
    void applySpring(const sr::Ref<sr::WheelCollider>& wheel, sr::JointSpring& record, float spring, float damper,
                     float travel, std::string_view path);
    ReportOnce faults_{*this};
};

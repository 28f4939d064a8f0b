// Scenario: the screen message and the race display switches.
#include <string>

#include "platform/Clock.h"
#include "race/Scenario.h"

// Puts messages on the race screen and takes them down by the clock. textWiev and gh stamp
// timeStartText and raise premText; ShowTextScreen measures from that stamp and clears the text.
// setMessage starts no timer itself, so its caller must stamp the time. Without a text widget the
// flags and the stamp still change.
void Scenario::setMessage(sr::Color color, std::string_view text) {
    if (sr::UiText* t = textOverScreen.get()) {
        t->color = color;
        t->text = std::string(text);
    }
}

void Scenario::ShowTextScreen() {
    // Strictly later: stamped at 10 with 3 to live, the text still stands at 13.
    if (clock().now() > timeStartText + timeLiveText) {
        if (sr::UiText* t = textOverScreen.get()) t->text.clear();  // the colour stays
        premText = false;
    }
}

void Scenario::textWiev() {
    if (sr::UiText* t = textOverScreen.get()) t->color = sr::Color::red();
    premText = true;
    timeStartText = clock().now();
    if (sr::UiText* t = textOverScreen.get()) t->text = message;
}

void Scenario::gh() {
    premText = true;
    timeStartText = clock().now();
    setMessage(sr::Color::white(), message);
}

void Scenario::onSec() {
    if (txt) txt->show();
    if (sr::UiText* t = timeText.get()) t->text = "0";
    if (screenText) screenText->show();
    if (sr::UiText* t = textOverScreen.get()) t->text = " ";  // a blank line, not an empty text
}

void Scenario::offSec() {
    if (txt) txt->hide();
    if (screenText) screenText->hide();
}

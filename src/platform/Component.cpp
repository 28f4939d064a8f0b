/*
 * Keeps a component's operations in a map from name to callable; invoke runs one at once,
 * callLater hands its name to the scene. The accessors go through the owner's scene, so they need
 * owner_, which is still null while a constructor runs.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace sr {

bool Component::live() const { return !isGone() && created_ && owner_ && owner_->shown(); }

// Defining a name again replaces the earlier operation.
void Component::defineOperation(std::string name, std::function<void()> fn) { operations_[std::move(name)] = std::move(fn); }

bool Component::hasOperation(std::string_view operation) const { return operations_.find(operation) != operations_.end(); }

// The name is checked now, so a misspelling is logged at the call that made it, not when the delay
// ends.
void Component::callLater(std::string_view operation, float seconds) {
    if (!hasOperation(operation)) {
        contentError(componentName(), owner_ ? owner_->name() : "?",
                     "no operation named \"" + std::string(operation) + "\" for a delayed call");
        return;
    }
    scene().scheduleCall(*this, std::string(operation), seconds);
}

bool Component::invoke(std::string_view operation) {
    auto it = operations_.find(operation);
    if (it == operations_.end()) {
        contentError(componentName(), owner_ ? owner_->name() : "?", "no operation named \"" + std::string(operation) + "\"");
        return false;
    }
    // Whatever the operation throws passes through to the caller.
    it->second();
    return true;
}

Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }
const Clock& Component::clock() const { return engine().clock(); }
Random& Component::random() const { return engine().random(); }
Application& Component::app() const { return engine().app(); }
PreferenceStore& Component::prefs() const { return engine().prefs(); }

}  // namespace sr

/*
 * Drives the game one frame at a time: it advances the clock, runs the component hooks and systems
 * stage by stage, and times each stage. Component hooks run through guarded, so one that throws is
 * logged and counted while the rest of the frame goes on. Physics is paced by a count of steps
 * already run, compared with the game time reached.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <string>

#include "platform/Ads.h"
#include "platform/Log.h"
#include "platform/Physics.h"

namespace sr {

// ads_ keeps using clock_, which is declared earlier and so outlives it.
Engine::Engine()
    : prefs_(openPreferenceMemory()),
      ads_(makeLocalAdSdk(clock_)),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      scene_(std::make_unique<Scene>(*this)) {
    addSystem(physics_.get());
}

// Ending the scene in the body runs its teardown while the other members still exist.
Engine::~Engine() { scene_.reset(); }

void Engine::setPreferences(std::unique_ptr<PreferenceStore> p) {
    // Null leaves the current store in place, since prefs() dereferences it unchecked.
    if (p) prefs_ = std::move(p);
}

void Engine::setAds(std::unique_ptr<AdSdk> a) {
    if (a) ads_ = std::move(a);
}

void Engine::removeSystem(System* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

void Engine::guarded(Component& c, std::string_view what, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ++faults_;
        contentError(c.componentName(), c.isGone() ? "(destroyed)" : c.object().name(),
                     std::string(what) + " failed: " + e.what());
    } catch (...) {
        ++faults_;
        contentError(c.componentName(), c.isGone() ? "(destroyed)" : c.object().name(), std::string(what) + " failed");
    }
}

// Has no null test for the owner, unlike Component::live, so pass only components attached to an
// object.
static bool isLive(Component* c) { return !c->isGone() && c->created() && c->object().shown(); }

void Engine::frame(float dt, float realDt) {
    using WallClock = std::chrono::steady_clock;
    WallClock::time_point mark = WallClock::now();
    // Each lap restarts the mark, so the stages leave no gap between them; the first runCreations
    // counts under physics.
    auto lap = [&mark](double& into) {
        const WallClock::time_point now = WallClock::now();
        into = std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
    };
    clock_.frameDt_ = dt;
    clock_.realDt_ = realDt;
    clock_.time_ += dt;
    ++clock_.frames_;
    scene_->runCreations();

    // Physics: as many fixed steps as fit in the game time so far. Counting
    // steps (not accumulating floats) keeps runs bit-identical.
    const double step = clock_.physicsStep_;
    // At time 0.05 and step 0.02 the quotient 2.5 gives 2 steps due. The small addend keeps a
    // quotient a hair under a whole number from losing its step.
    long due = static_cast<long>(std::floor(clock_.time_ / step + 1e-6));
    const long maxPerFrame = 10;  // a long stall drops time rather than spiralling
    // With 50 due and none run, the count jumps to 40 and only steps 41 to 50 run.
    if (due - physicsSteps_ > maxPerFrame) physicsSteps_ = due - maxPerFrame;
    while (physicsSteps_ < due) {
        ++physicsSteps_;
        clock_.physicsTime_ = physicsSteps_ * step;
        // Stays set through the world steps too, so trigger handlers called there read the step's
        // time.
        clock_.inPhysics_ = true;
        for (Component* c : scene_->components())
            if (isLive(c)) guarded(*c, "physics step", [c] { c->physicsStep(); });
        // Liveness is tested just before each hook, so a component hidden earlier in the same pass
        // is skipped.
        for (System* s : systems_) s->worldStep(static_cast<float>(step));
        clock_.inPhysics_ = false;
    }
    lap(split_.physics);

    // Input and UI dispatch.
    for (System* s : systems_) s->dispatchInput();
    lap(split_.input);

    // Frame ticks, then delayed calls.
    scene_->runCreations();
    for (Component* c : scene_->components())
        if (isLive(c)) guarded(*c, "frame tick", [c] { c->frameTick(); });
    scene_->runDueCalls();
    lap(split_.ticks);

    // Overlay, render, sound, destruction.
    overlay_.clear();
    for (Component* c : scene_->components())
        if (isLive(c)) guarded(*c, "overlay", [this, c] { c->overlay(overlay_); });
    for (System* s : systems_) s->render();
    lap(split_.render);
    for (System* s : systems_) s->soundUpdate();
    scene_->runDueDestructions();
    // Release waits until the component loops are over, as they hold raw pointers.
    scene_->releaseDestroyed();
    lap(split_.sound);
}

void Engine::runFor(float seconds, float dt) {
    // Rounds to whole frames: 1 second at 0.3 runs 3 frames, or 0.9 seconds.
    long frames = std::lround(seconds / dt);
    for (long i = 0; i < frames && !app_.quitRequested(); ++i) frame(dt);
}

}  // namespace sr

#include "content/sound/SoundWorkshop.h"

#include <algorithm>
#include <iterator>

#include "content/garage/GarageRoom.h"
#include "content/sound/CarSounds.h"
#include "content/sound/EngineSounds.h"
#include "content/sound/MenuMusic.h"
#include "content/sound/Sounds.h"

namespace content {
namespace {

using Job = void (*)();

// In the order they are first needed. The menu's music is the longest to make
// (about 0.1 s) and is needed when the scene's assembly ends, so it goes first;
// the interface clips are asked for during the assembly (the main thread makes
// any that no worker has reached); the cars' clips when the garage builds its
// cars behind the menu, a second after the start, as are the transformer's hum
// and the lathe's whirr.
// A car's starter is made after its loop, whose level it ends on.
template <int N>
void car() {
    (void)engineLoop(N);
    (void)starterClip(N);
}

constexpr Job kJobs[] = {
    [] { (void)sounds::menuMusic(); },
    [] { (void)sounds::click(); },
    [] { (void)sounds::bells(); },
    [] { (void)sounds::bellOne(); },
    [] { (void)sounds::blues(); },
    [] { (void)sounds::brake(); },
    car<1>,
    car<2>,
    car<3>,
    car<4>,
    car<5>,
    car<6>,
    [] { (void)rollingNoise(); },
    [] { (void)splashClip(); },
    [] { (void)sounds::hum(); },
    [] { (void)garage::latheWhirr(); },  // the garage's lathe, built with the room
};
static_assert(engines::kVoices == 6, "one job per car's voice");

}  // namespace

unsigned SoundWorkshop::defaultWorkers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

SoundWorkshop::SoundWorkshop(unsigned workers) {
    threads_.reserve(std::max(1u, workers));
    for (unsigned i = 0; i < std::max(1u, workers); ++i) threads_.emplace_back([this] { work(); });
}

SoundWorkshop::~SoundWorkshop() {
    stop_ = true;
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

void SoundWorkshop::finish() {
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

void SoundWorkshop::work() {
    while (!stop_) {
        const size_t k = next_.fetch_add(1);
        if (k >= std::size(kJobs)) return;
        kJobs[k]();
    }
}

}  // namespace content

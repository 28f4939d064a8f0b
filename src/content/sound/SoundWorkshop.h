#pragma once
// Makes the game's synthesised clips on worker threads from the moment the
// process starts, so that the thread which first asks for one (the scene's
// assembly, the garage building its cars a second in) finds it made, or waits
// only for the rest of it, instead of making it there and then.
//
// The clips stay what their own functions make, once per process and the same
// on every run: each is kept where it is made (Sounds.h, MenuMusic.h,
// CarSounds.h), and a caller that comes first makes it itself while a worker
// that comes later finds it made. The workers take them in the order the game
// first needs them.
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace content {

class SoundWorkshop {
public:
    // Starts `workers` threads (at least one).
    explicit SoundWorkshop(unsigned workers = defaultWorkers());
    // Stops after the clips in hand (none is left half made) and joins.
    ~SoundWorkshop();
    SoundWorkshop(const SoundWorkshop&) = delete;
    SoundWorkshop& operator=(const SoundWorkshop&) = delete;

    // Waits until every clip is made.
    void finish();

    // One fewer than the cores (the main thread has one to itself), 1 to 4.
    static unsigned defaultWorkers();

private:
    void work();

    std::atomic<size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

}  // namespace content

#pragma once
// Every key the game keeps in the preference store. Families with a number append
// its decimal digits to the prefix with no separator ("carSF3", "bestMap0"); each
// family also lists its complete literals, which is what most callers use.
#include <array>
#include <string>
#include <string_view>

namespace prefkey {

// Settings, read when the menu is created.
inline constexpr std::string_view kLanguage = "Lng";      // int: 0 English, non-zero Russian
inline constexpr std::string_view kQuality = "qual";      // int: 1 Low, 2 Normal, 3 High
inline constexpr std::string_view kSteeringMode = "setR"; // int: 0 vertical, 1 horizontal, 2 tilt
inline constexpr std::string_view kSensitivity = "perc";  // float: steering multiplier

// Race.
inline constexpr std::string_view kLastTrack = "numberMap";  // int: track 0..5 built last

// Prefix plus the decimal digits of n: numberedKey("carSF", 3) == "carSF3".
std::string numberedKey(std::string_view prefix, int n);

struct KeyFamily {
    std::string_view prefix;
    int first;                              // number of keys[0]
    std::array<std::string_view, 6> keys;  // numbers first .. first + 5

    bool has(int n) const { return n >= first && n < first + static_cast<int>(keys.size()); }
    // The complete literal of number n; empty for a number outside the family.
    std::string_view key(int n) const { return has(n) ? keys[static_cast<std::size_t>(n - first)] : std::string_view{}; }
};

// float, seconds truncated to hundredths; absent or 0.0 = not finished yet. Tracks 0..5.
inline constexpr KeyFamily kBestMap{"bestMap", 0, {"bestMap0", "bestMap1", "bestMap2", "bestMap3", "bestMap4", "bestMap5"}};

// int, the car 1..6 that set the best time of track 0..5; written with it. A store
// from before this key has none: the records table then names no car.
inline constexpr KeyFamily kBestCar{"bestCar", 0, {"bestCar0", "bestCar1", "bestCar2", "bestCar3", "bestCar4", "bestCar5"}};

// Suspension per car 1..6 and axle (F front, B rear); floats.
inline constexpr KeyFamily kSpringFront{"carSF", 1, {"carSF1", "carSF2", "carSF3", "carSF4", "carSF5", "carSF6"}};     // N
inline constexpr KeyFamily kSpringBack{"carSB", 1, {"carSB1", "carSB2", "carSB3", "carSB4", "carSB5", "carSB6"}};      // N
inline constexpr KeyFamily kDamperFront{"carDF", 1, {"carDF1", "carDF2", "carDF3", "carDF4", "carDF5", "carDF6"}};     // N·s/m
inline constexpr KeyFamily kDamperBack{"carDB", 1, {"carDB1", "carDB2", "carDB3", "carDB4", "carDB5", "carDB6"}};      // N·s/m
inline constexpr KeyFamily kTravelFront{"carDsF", 1, {"carDsF1", "carDsF2", "carDsF3", "carDsF4", "carDsF5", "carDsF6"}};  // m
inline constexpr KeyFamily kTravelBack{"carDsB", 1, {"carDsB1", "carDsB2", "carDsB3", "carDsB4", "carDsB5", "carDsB6"}};   // m

inline constexpr std::array<const KeyFamily*, 6> kSuspensionFamilies{&kSpringFront, &kDamperFront, &kTravelFront,
                                                                     &kSpringBack,  &kDamperBack,  &kTravelBack};

}  // namespace prefkey

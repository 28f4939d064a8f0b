#pragma once
// Values read back from the preference store are held to the range the control
// that writes them can produce. A damaged or hand-edited file (1e30, 1e-30, inf,
// NaN, a value of the other kind) then reads as absent, with one log line, and
// the caller falls back to its default instead of driving with it.
#include <optional>
#include <string_view>

namespace sr {
class PreferenceStore;
}

namespace prefkey {

// Closed range of a stored float, in the unit of its key.
struct ValueRange {
    float min;
    float max;
    bool holds(float v) const { return v >= min && v <= max; }  // false for NaN
};

// The steering-sensitivity slider's travel: "perc" never leaves it.
inline constexpr ValueRange kSensitivityRange{0.2f, 2.0f};

// The float stored under `key` when it lies in `range`; nothing when the key is
// absent, and nothing, after one log line naming the key and the value, when it
// holds anything else.
std::optional<float> storedInRange(const sr::PreferenceStore& store, std::string_view key, ValueRange range);

// The same with the caller's default for an absent or refused value.
float storedInRange(const sr::PreferenceStore& store, std::string_view key, ValueRange range, float fallback);

}  // namespace prefkey

/*
 * Reads a stored float and passes it on only when it lies inside the caller's range. The optional
 * form checks and logs; the fallback form wraps it, so both apply one rule.
 */
#include "state/StoredRange.h"

#include <charconv>
#include <string>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "state/NumberText.h"

namespace prefkey {

std::optional<float> storedInRange(const sr::PreferenceStore& store, std::string_view key, ValueRange range) {
    if (!store.hasKey(key)) return std::nullopt;
    const float v = store.getFloat(key);
    if (range.holds(v)) return v;
    char value[32];
    // The shortest form of a float fits well within 32 characters, so the error code is not
    // examined.
    const auto end = std::to_chars(value, value + sizeof value, v).ptr;  // shortest form, "inf", "nan"; no locale
    std::string line = "preferences: stored \"" + std::string(key) + "\" = " + std::string(value, end) + " is outside " +
                       generalNumber(range.min) + ".." + generalNumber(range.max) + "; using the default";
    sr::logLine(line);
    return std::nullopt;
}

float storedInRange(const sr::PreferenceStore& store, std::string_view key, ValueRange range, float fallback) {
    return storedInRange(store, key, range).value_or(fallback);
}

}  // namespace prefkey

#include "state/NumberText.h"

#include <charconv>
#include <system_error>

std::string generalNumber(float value) {
    if (value == 0.0f) return "0";  // also -0.0, which a truncated negative split can produce
    // to_chars never consults the locale; general format drops trailing zeros
    // and the point of whole values, like printf's %.7g.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    if (ec != std::errc{}) return "0";
    return std::string(buf, end);
}

#pragma once
// UTF-8 to code points. The game's texts are UTF-8 literals (English and Russian).
#include <string>
#include <string_view>

namespace sr::text {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes `s`; a truncated sequence, a stray byte, an overlong form, a surrogate
// or a value past U+10FFFF becomes one U+FFFD and decoding goes on after it.
std::u32string decodeUtf8(std::string_view s);

}  // namespace sr::text

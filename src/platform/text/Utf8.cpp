/*
 * Turns UTF-8 bytes into code points in one pass: the lead byte gives the sequence length and the
 * smallest value allowed for it, and the following bytes each add six bits.
 */
#include "platform/text/Utf8.h"

namespace sr::text {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        int extra = 0;
        char32_t cp = 0, least = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, least = 0x10000;
        } else {
            out.push_back(kReplacement);  // a stray continuation byte or 0xF8..0xFF
            ++i;
            continue;
        }
        size_t k = 1;
        // E2 82 AC starts as 2, becomes 0x82, then 0x20AC. A byte that doesn't continue the
        // sequence is left unread, so E2 41 gives U+FFFD and then 'A'.
        for (; k <= static_cast<size_t>(extra); ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (k <= static_cast<size_t>(extra)) {  // cut short: one U+FFFD for what was there
            out.push_back(kReplacement);
            i += k;
            continue;
        }
        // C0 80 decodes to 0, below its least value 0x80, so it is replaced.
        const bool bad = cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(bad ? kReplacement : cp);
        i += k;
    }
    return out;
}

}  // namespace sr::text

#pragma once
// A game text in its two languages.
#include <string_view>

struct Bilingual {
    std::string_view en;
    std::string_view ru;
    // The text in interface language `lng` (MenuScript::lng): 0 English, anything else Russian.
    constexpr std::string_view pick(int lng) const { return lng != 0 ? ru : en; }
};

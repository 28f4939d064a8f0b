/*
 * Writes shared field values as text and checks text against them, for the registry's fields. show
 * gives the text; describes reads text as the field's type and compares, returning nullopt when it
 * is no such value, which is distinct from false. Vectors and colours go through tuple, which
 * hands each piece to number.
 */
#include "state/SharedField.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "state/NumberText.h"

namespace shared {
namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

template <class N>
std::optional<N> number(std::string_view s) {
    s = trimmed(s);
    N n{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text must be consumed: "12x", or "1.5" read as an int, gives nothing.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

// "(a, b, ...)" with exactly N numbers.
template <std::size_t N>
std::optional<std::array<float, N>> tuple(std::string_view s) {
    s = trimmed(s);
    if (s.size() < 2 || s.front() != '(' || s.back() != ')') return std::nullopt;
    s = s.substr(1, s.size() - 2);
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        // The last piece takes all that remains, so "(1, 2, 3, 4)" read as three numbers leaves
        // "3, 4", which number refuses.
        std::size_t comma = i + 1 < N ? s.find(',') : s.size();
        if (comma == std::string_view::npos) return std::nullopt;
        auto v = number<float>(s.substr(0, comma));
        if (!v) return std::nullopt;
        out[i] = *v;
        // After the last piece comma + 1 is past the end, where substr would throw; min keeps it
        // in range.
        s = s.substr(std::min(comma + 1, s.size()));
    }
    return out;
}

}  // namespace

std::string show(bool v) { return v ? "true" : "false"; }
std::string show(int v) { return std::to_string(v); }
std::string show(float v) { return generalNumber(v); }
std::string show(const std::string& v) { return v; }
std::string show(const sr::Vec3& v) { return "(" + show(v.x) + ", " + show(v.y) + ", " + show(v.z) + ")"; }
std::string show(const sr::Color& v) {
    return "(" + show(v.r) + ", " + show(v.g) + ", " + show(v.b) + ", " + show(v.a) + ")";
}
std::string show(const std::shared_ptr<const sr::AlphaMap>& v) { return v ? "set" : "none"; }

std::optional<bool> describes(std::string_view text, bool v) {
    // Exact match, neither trimmed nor case-folded: "True" gives nothing.
    if (text == "true") return v;
    if (text == "false") return !v;
    return std::nullopt;
}
std::optional<bool> describes(std::string_view text, int v) {
    auto n = number<int>(text);
    if (!n) return std::nullopt;
    return *n == v;
}
std::optional<bool> describes(std::string_view text, float v) {
    auto n = number<float>(text);
    if (!n) return std::nullopt;
    // No tolerance: the text must parse to the very same float.
    return *n == v;
}
std::optional<bool> describes(std::string_view text, const std::string& v) { return text == v; }
std::optional<bool> describes(std::string_view text, const sr::Vec3& v) {
    auto t = tuple<3>(text);
    if (!t) return std::nullopt;
    return sr::Vec3{(*t)[0], (*t)[1], (*t)[2]} == v;
}
std::optional<bool> describes(std::string_view text, const sr::Color& v) {
    auto t = tuple<4>(text);
    if (!t) return std::nullopt;
    return sr::Color((*t)[0], (*t)[1], (*t)[2], (*t)[3]) == v;
}
std::optional<bool> describes(std::string_view text, const std::shared_ptr<const sr::AlphaMap>& v) {
    // Tells only whether a map is held, not which one.
    if (text == "set") return v != nullptr;
    if (text == "none") return v == nullptr;
    return std::nullopt;
}

}  // namespace shared

const SharedField* SharedFields::find(std::string_view qualifiedName) const {
    // The first match wins if a name was registered twice. The registry keeps ownership of the
    // returned field.
    for (const auto& f : fields_)
        if (f->name() == qualifiedName) return f.get();
    return nullptr;
}

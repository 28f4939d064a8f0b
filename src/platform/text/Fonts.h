#pragma once
// The game's typefaces: DejaVu Sans and DejaVu Sans Bold (Latin and Cyrillic),
// found at run time in the usual font folders without fontconfig, and the glyph
// atlas they share. With no font found the game runs on with no text, after one
// log line that says what was looked for and where.
#include <memory>
#include <string>
#include <vector>

#include "platform/text/FontFace.h"
#include "platform/text/GlyphAtlas.h"

namespace sr::text {

inline constexpr const char* kRegularFontFile = "DejaVuSans.ttf";
inline constexpr const char* kBoldFontFile = "DejaVuSans-Bold.ttf";

// Folders searched in order: the Debian package's own folder, the other system
// font folders, then the user's. Each is searched two levels deep.
std::vector<std::string> standardFontDirs();
// The first `fileName` under `dirs`, or "" when there is none.
std::string findFontFile(const std::string& fileName, const std::vector<std::string>& dirs);

class FontSet {
public:
    explicit FontSet(std::vector<std::string> dirs = standardFontDirs());
    ~FontSet();
    // Null when no font was found. Bold falls back to the regular face.
    FontFace* regular() { return regular_.get(); }
    FontFace* bold() { return bold_ ? bold_.get() : regular_.get(); }
    FontFace* face(bool wantBold) { return wantBold ? bold() : regular(); }
    bool available() const { return regular_ != nullptr; }
    GlyphAtlas& atlas() { return atlas_; }

private:
    std::unique_ptr<FontFace> regular_, bold_;
    GlyphAtlas atlas_;
};

}  // namespace sr::text

#pragma once
// Persistent key-value store of what the player chooses and achieves
// (settings, best times, suspension tuning). Values are 32-bit ints or floats.
//
// Each key holds one kind: the kind of its last write. Reading an absent key,
// or a key of the other kind, gives 0 / 0.0f. hasKey is true for either kind.
//
// A set is seen by every read at once and costs the caller next to nothing:
// the file store commits it on its own thread within milliseconds (a slider's
// burst of sets of one key commits only the latest) and commits everything
// still pending when it is destroyed. Nothing needs to flush; flush() is there
// for whoever must know that a value is safe.
#include <memory>
#include <string>
#include <string_view>

namespace sr {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual int getInt(std::string_view key) const = 0;
    virtual float getFloat(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    // Waits until every set made so far has been written or has failed. True
    // when every value the store holds is then in its file, where it survives
    // the process being killed; false for a store kept in memory, or when a
    // value could not be saved (full disk, NaN).
    virtual bool flush() { return false; }
};

// The store kept in one SQLite database file. A damaged, unreadable or foreign
// file is moved aside (never deleted), logged in one line, and an empty store
// is started in its place. Never fails: when even a fresh file cannot be made,
// the store keeps its values in memory for this run and says so in the log.
std::unique_ptr<PreferenceStore> openPreferenceFile(const std::string& path);
// The same store on an in-memory database (tests, --data-dir-less runs).
std::unique_ptr<PreferenceStore> openPreferenceMemory();

// Folder the game keeps its data in: $XDG_DATA_HOME/scraprally, else
// ~/.local/share/scraprally. Not created here.
std::string defaultDataDir();
// File name of the store inside the data folder.
inline constexpr const char* kPreferenceFileName = "preferences.db";

}  // namespace sr

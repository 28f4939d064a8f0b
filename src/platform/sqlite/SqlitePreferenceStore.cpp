// The preference store kept in one SQLite database file.
//
// Reads come from a cache filled at open, so the game never waits on the disk
// to read. A set goes into the cache at once and joins a queue; a writer
// thread commits the queue in one durable transaction (a few fsyncs, 1 to 20
// ms depending on the disk) and meanwhile further sets gather in the queue,
// repeated sets of one key keeping only the last. So a slider dragged at 60
// frames a second costs the frame a map insert, and the disk sees about one
// commit per commit time, not one per frame. flush() waits for the queue and
// tells whether everything reached the file; destruction flushes.
//
// A writer thread rather than WAL with relaxed syncing: WAL's cheap commit is
// still a write and, to be durable, an fsync on the game's thread, and the
// file would stop being self-contained (see PreferenceDatabase.cpp). A value
// that flush() confirmed is committed with full syncs and survives the
// process being killed at any moment, or a power cut.
//
// Values a second game instance writes later are not seen until the next
// open; on disk each key simply holds whichever instance wrote it last.
#include "platform/sqlite/SqlitePreferenceStore.h"

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/sqlite/PreferenceDatabase.h"

namespace sr {
namespace {

using prefdb::Kind;
using prefdb::Value;
using prefdb::ValueMap;
using prefdb::Verdict;

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Takes over the database of an Opened that is Ours. `onDisk`: a file,
    // written by a writer thread; else an in-memory database written on the
    // caller's thread. With no database at all (nothing could be opened) it
    // keeps values in the cache only.
    SqlitePreferenceStore(std::string label, prefdb::Opened opened, bool onDisk)
        : label_(std::move(label)), db_(std::move(opened.db)), cache_(std::move(opened.values)),
          onDisk_(onDisk && db_) {
        if (onDisk_) writer_ = std::thread([this] { writeLoop(); });
    }

    ~SqlitePreferenceStore() override {
        if (writer_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                stopping_ = true;
            }
            wake_.notify_one();
            writer_.join();  // the loop drains the queue first
        }
    }

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool hasKey(std::string_view key) const override {
        std::lock_guard lock(mutex_);
        return cache_.find(key) != cache_.end();
    }

    int getInt(std::string_view key) const override {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(key);
        return it != cache_.end() && it->second.kind == Kind::Int ? it->second.i : 0;
    }

    float getFloat(std::string_view key) const override {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(key);
        return it != cache_.end() && it->second.kind == Kind::Float ? it->second.f : 0.0f;
    }

    void setInt(std::string_view key, int value) override {
        Value v;
        v.kind = Kind::Int;
        v.i = value;
        set(key, v);
    }

    void setFloat(std::string_view key, float value) override {
        Value v;
        v.kind = Kind::Float;
        v.f = value;
        set(key, v);
    }

    bool flush() override {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
        return onDisk_ && unsaved_.empty();
    }

private:
    // Each set carries a number, so a write that finishes late cannot clear
    // the mark of a later set of the same key that could not be saved.
    struct Queued {
        Value value;
        std::uint64_t seq = 0;
    };
    using Queue = std::map<std::string, Queued, std::less<>>;

    template <class Map, class T>
    static void put(Map& map, std::string_view key, T&& item) {
        auto it = map.find(key);
        if (it == map.end())
            map.emplace(std::string(key), std::forward<T>(item));
        else
            it->second = std::forward<T>(item);
    }

    void set(std::string_view key, const Value& v) {
        std::string line;
        {
            std::lock_guard lock(mutex_);
            // The cache takes the value whatever the disk says, so this run of
            // the game behaves the same either way.
            put(cache_, key, v);
            if (!db_) return;
            const std::uint64_t seq = ++lastSeq_;
            // SQLite turns a NaN into NULL. Not saving it is the better outcome
            // anyway: a NaN tuning value would break the car on every later
            // start. A value of this key still queued goes on to the file.
            if (v.kind == Kind::Float && std::isnan(v.f)) {
                put(unsaved_, key, seq);
                line = failureLine(std::string(key), 1, "the value is not a number");
            } else if (onDisk_) {
                put(queue_, key, Queued{v, seq});
            } else {
                ValueMap one;
                one.emplace(std::string(key), v);
                Queue done;
                done.emplace(std::string(key), Queued{v, seq});
                line = finishWrite(done, db_->write(one));
            }
        }
        if (onDisk_) wake_.notify_one();
        if (!line.empty()) logLine(line);
    }

    void writeLoop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, nothing left
            Queue batch;
            batch.swap(queue_);
            writing_ = true;
            lock.unlock();

            ValueMap values;
            for (const auto& [key, q] : batch) values.emplace(key, q.value);
            std::string error = db_->write(values);

            lock.lock();
            std::string line = finishWrite(batch, error);
            if (!line.empty()) {
                // Logged before flush() can return, so a caller that flushed
                // sees the line; not under the lock, as a log sink may be slow.
                lock.unlock();
                logLine(line);
                lock.lock();
            }
            writing_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }

    // Under the lock, after a write of `batch`: records what is now on disk
    // and what is not, and returns the line to log ("" for none).
    std::string finishWrite(const Queue& batch, const std::string& error) {
        for (const auto& [key, q] : batch) {
            auto it = unsaved_.find(key);
            if (error.empty()) {
                if (it != unsaved_.end() && it->second <= q.seq) unsaved_.erase(it);
            } else if (it == unsaved_.end() || it->second < q.seq) {
                put(unsaved_, key, q.seq);
            }
        }
        if (error.empty()) {
            failing_ = false;
            return {};
        }
        return failureLine(batch.begin()->first, static_cast<int>(batch.size()), error);
    }

    // One line per run of failures: a full disk would otherwise log on every
    // slider step. Under the lock.
    std::string failureLine(const std::string& key, int keys, const std::string& why) {
        if (failing_) return {};
        failing_ = true;
        std::string line = "preferences: could not save \"" + key + "\"";
        if (keys > 1) line += " and " + std::to_string(keys - 1) + " more";
        line += " to " + label_ + " (" + why +
                "); keeping it for this run only, further failures not logged until a save works";
        return line;
    }

    const std::string label_;
    std::unique_ptr<prefdb::Database> db_;  // the writer thread's alone when onDisk_

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // for the writer: queue_ filled or stopping_
    std::condition_variable idle_;  // for flush(): queue_ empty and no write running
    ValueMap cache_;
    Queue queue_;
    // Keys whose newest value is not in the file, with the number of that set.
    std::map<std::string, std::uint64_t, std::less<>> unsaved_;
    std::uint64_t lastSeq_ = 0;
    bool writing_ = false;
    bool stopping_ = false;
    bool failing_ = false;
    const bool onDisk_;
    std::thread writer_;  // last: started once everything above exists
};

std::unique_ptr<PreferenceStore> memoryStore(const std::string& label) {
    prefdb::Opened o = prefdb::openDatabase(":memory:");
    if (o.verdict != Verdict::Ours) {
        logLine("preferences: even an in-memory database failed (" + o.problem + "); keeping values in the cache");
        return std::make_unique<SqlitePreferenceStore>(label, prefdb::Opened{}, false);
    }
    return std::make_unique<SqlitePreferenceStore>(label, std::move(o), false);
}

std::unique_ptr<PreferenceStore> fileStore(const std::string& path, prefdb::Opened o) {
    return std::make_unique<SqlitePreferenceStore>(path, std::move(o), true);
}

void logSkipped(const std::string& path, int skipped) {
    if (skipped > 0)
        logLine("preferences: " + path + ": ignored " + std::to_string(skipped) + " entries that make no sense");
}

}  // namespace

std::unique_ptr<PreferenceStore> openPreferenceFile(const std::string& path) {
    static const char kInMemory[] = "; keeping preferences in memory for this run";
    if (path.empty()) {
        logLine(std::string("preferences: no file name given") + kInMemory);
        return memoryStore("memory");
    }
    if (int err = prefdb::makeDirs(prefdb::parentOf(path))) {
        logLine("preferences: cannot create the folder of " + path + " (" + prefdb::errnoText(err) + ")" + kInMemory);
        return memoryStore(path);
    }

    prefdb::Opened o = prefdb::openDatabase(path);
    if (o.verdict == Verdict::Ours) {
        logSkipped(path, o.skipped);
        return fileStore(path, std::move(o));
    }
    if (o.verdict == Verdict::Unusable) {
        logLine("preferences: cannot use " + path + " (" + o.problem + ")" + kInMemory);
        return memoryStore(path);
    }

    std::string aside, problem;
    if (!prefdb::moveAside(path, aside, problem)) {
        std::string where = aside.empty() ? "" : " after moving it to " + aside;
        logLine("preferences: " + path + " is unusable (" + o.problem + ") and could not be moved aside (" +
                problem + where + ")" + kInMemory);
        return memoryStore(path);
    }
    prefdb::Opened fresh = prefdb::openDatabase(path);
    if (fresh.verdict != Verdict::Ours) {
        logLine("preferences: " + path + " was unusable (" + o.problem + "); moved it aside to " + aside +
                ", but a fresh file failed too (" + fresh.problem + ")" + kInMemory);
        return memoryStore(path);
    }
    logLine("preferences: " + path + " was unusable (" + o.problem + "); moved it aside to " + aside +
            " and started with empty preferences");
    return fileStore(path, std::move(fresh));
}

std::unique_ptr<PreferenceStore> openPreferenceMemory() { return memoryStore("memory"); }

std::string checkPreferenceFile(const std::string& path) { return prefdb::checkFile(path); }

}  // namespace sr

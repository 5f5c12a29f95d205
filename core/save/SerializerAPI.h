#pragma once
// The save stores: two key/value texts kept in memory and mirrored to one file each.
//
// Text format (shared with every earlier version of the game, so old files keep working):
//   a sequence of entries, each  key '%' value '#'; a new file holds the single entry "Init%1#".
//   The file holds the text and one line end. The part after the last '#' is not an entry: empty
//   after a save, the file's line end after a read. A save keeps every piece between '#' marks, so
//   the line end read at the first start stays as a piece of its own ("\n#"); a text read from a
//   file keeps one such piece, however many earlier versions of the game left in it.
//   Keys are compared exactly. Values: int as decimal, float in the shortest invariant form
//   ("3.5", "1E+10"), bool as "1"/"0", 3-vector as x+y+z, text as it is.
//
// Escaping: a key or value may hold any text. '%' is written as "&percnt;", '#' as "&num;" and '&'
// as "&amp;"; reading decodes exactly these three sequences and nothing else. (Numeric references
// such as "&#37;" cannot serve: their own '#' would end the entry.) A text without '%', '#' or '&' is
// written as it stands, and a file without those three sequences reads byte for byte as it always did.
//
// Threads: saves and loads run on the main thread against the text in memory. Each store's timer
// (500 ms, a worker thread) takes the whole text under the store's lock when it changed and writes it
// through the back end; writes of one store never overlap, and a failed write is tried again, less
// and less often. The progress wipe holds the ticks off from its first step to its last. At the end
// of the program ShutdownAll writes what is left and joins the writer threads, before main returns.

#include "core/save/IPlatformSerializer.h"
#include "core/save/SaveFileType.h"

#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "engine/platform/PeriodicTimer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class IFileSystem;
}

namespace brisal {

/// The store text as its pieces between '#' marks, with an index from key to the pieces that hold it,
/// so that a save into a large store costs a lookup instead of a split and a rebuild of the text.
/// The resulting text is exactly what splitting, replacing and joining the whole text would give.
class SaveText {
public:
    /// The end mark of an entry.
    static constexpr char kSplitterEnd = '#';
    /// The separator between key and value.
    static constexpr char kSplitterMiddle = '%';

    /// Replaces the whole text.
    void Assign(std::string_view text);
    /// A text read from a file with only its first line-end piece (a piece of nothing but white
    /// space) kept; when it has one before its last '#', the trailing line end goes too. Loads read
    /// the result as they read `text`.
    static std::string WithOneLineEndPiece(std::string_view text);
    /// The whole text (pieces joined by '#').
    std::string Text() const;
    /// The pieces between '#' marks, the last one (after the final '#') included.
    const std::vector<std::string>& Pieces() const { return pieces_; }
    /// Puts key '%' value (both escaped) in place of every piece with that key, or at the end.
    void Save(std::string_view key, std::string_view value);
    /// The decoded value of the first entry with `key` (the last piece never counts); nullopt if none.
    std::optional<std::string> Find(std::string_view key) const;

    /// `text` with '&', '%' and '#' written as "&amp;", "&percnt;" and "&num;".
    static std::string Escape(std::string_view text);
    /// Decodes those three sequences; anything else stays as it is.
    static std::string Unescape(std::string_view text);
    /// The piece up to its first '%', or the whole piece.
    static std::string_view KeyPart(std::string_view piece);
    /// The piece between its first '%' and the next '%' (or its end); empty without '%'.
    static std::string_view ValuePart(std::string_view piece);

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    // The pieces holding one key, in text order; most keys have one.
    struct Slot {
        std::uint32_t first = 0;
        std::vector<std::uint32_t> more;
    };

    void SaveByRebuilding(std::string_view key, const std::string& entry);
    void AddToIndex(std::uint32_t piece);
    static bool KeyMatches(std::string_view piece, std::string_view key);

    std::vector<std::string> pieces_{std::string()};
    std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>> index_;
    // Empty pieces other than the first and the last; only hand-made texts have them, and they need
    // the full rebuild (it merges "##" into "#").
    std::size_t emptyInnerPieces_ = 0;
    std::size_t textSize_ = 0;
};

/// One save store. Game code reaches the two stores through Serializer (progress) and SerializerSystem
/// (settings); this class is their shared implementation and the table of the two.
class SerializerAPI : public std::enable_shared_from_this<SerializerAPI> {
    struct PassKey {};

public:
    /// The interval of the background write.
    static constexpr std::chrono::milliseconds kWriteInterval{500};
    /// Ticks between two retries of a write that keeps failing, at most (32 s).
    static constexpr int kMaxRetryTicks = 64;

    /// A store over `platformSerializer`, outside the table and without a timer (tests and tools).
    static std::shared_ptr<SerializerAPI> Create(SaveFileType saveFileType,
                                                 std::unique_ptr<IPlatformSerializer> platformSerializer);
    /// Use Create.
    SerializerAPI(PassKey, SaveFileType saveFileType,
                  std::unique_ptr<IPlatformSerializer> platformSerializer);
    /// Stops the timer, waiting for a write in progress.
    ~SerializerAPI();
    SerializerAPI(const SerializerAPI&) = delete;
    SerializerAPI& operator=(const SerializerAPI&) = delete;

    // --- the table of the two stores (main thread) ---------------------------------------------

    /// The store of that type: created, read from its file and timed on first call (logged), the same
    /// store afterwards ("Returning already created serializer for ..."). `onDone` gets the store.
    static SerializerAPI& CreateOrGetSerializerAPI(SaveFileType saveFileType,
                                                   const std::function<void(SerializerAPI&)>& onDone = {});
    /// The store of that type, created as above when missing, without the log line on later calls.
    static SerializerAPI& ForType(SaveFileType saveFileType);
    /// The store of that type, or null while it has not been created.
    static SerializerAPI* Find(SaveFileType saveFileType);
    /// Sets the text of the store of that type (logs an error when it does not exist yet).
    static void InitializeSaveCache(SaveFileType saveFileType, std::string_view serializedData);
    /// The end of the program: each store writes what it has not written yet (through the write
    /// protocol, on this thread), its writer thread is stopped and joined, and the table is emptied.
    /// A store opened after this keeps to memory. Call it before main returns.
    static void ShutdownAll();
    /// Test only: stops both timers (waiting for writes in progress), empties both slots, clears the
    /// saving flags and goes back to the real file system.
    static void ResetForTests();
    /// Test only: the file layer that stores created from now on use; null for the real one.
    static void SetFileSystemForTests(engine::IFileSystem* files);

    // --- one store ------------------------------------------------------------------------------

    /// Asks the back end to read the file and makes its text the store's text.
    void ReadFromFile();
    /// Starts the background write (every kWriteInterval) and logs it.
    void StartTimer();
    /// Replaces the store's text, as read from a file (no write follows).
    void InitializeSaveCache(std::string_view serializedData);

    /// Saves the decimal text of `value`.
    void OnSave(std::string_view key, int value);
    /// Saves the shortest invariant text of `value`.
    void OnSave(std::string_view key, float value);
    /// Saves "1" or "0".
    void OnSave(std::string_view key, bool value);
    /// Saves x+y+z.
    void OnSave(std::string_view key, const engine::Vector3& value);
    /// Saves the text (escaped as described at the top of this file).
    void OnSave(std::string_view key, std::string_view value);
    /// Saves the text; a literal would otherwise pick the bool form.
    void OnSave(std::string_view key, const char* value) {
        OnSave(key, std::string_view(value ? value : ""));
    }
    /// Saves the text.
    void OnSave(std::string_view key, const std::string& value) { OnSave(key, std::string_view(value)); }
    /// Any other value type (double, long, an enum ...) must be converted by the caller on purpose.
    template <class T>
    void OnSave(std::string_view key, T value) = delete;

    /// The value of the first entry with the key; "" when there is none.
    std::string OnLoadString(std::string_view key) const;
    /// The value as a decimal integer; 0 when absent or not an integer.
    int OnLoadInt(std::string_view key) const;
    /// The value as an invariant real number (sign, point, exponent); 0 when absent or not a finite
    /// number ("NaN", "Infinity" and values beyond a float's range are refused).
    float OnLoadFloat(std::string_view key) const;
    /// True only when the value is the integer 1.
    bool OnLoadBool(std::string_view key) const;
    /// Three reals within +/-1e9 joined by '+'; (-9999, -9999, -9999) when absent, malformed or
    /// beyond those bounds.
    engine::Vector3 OnLoadVector3(std::string_view key) const;
    /// Saves the empty text under the key: the entry stays, loads give their defaults.
    void DeleteKey(std::string_view key);
    /// Empties the store and deletes its file; the store stays usable. Ticks are held off meanwhile.
    engine::Routine DeleteAll();
    /// The wipe: waits for a running write, drops a pending one, empties the text; the progress store
    /// then deletes its file and starts fresh from a new file. Ticks are held off until it ends.
    engine::Routine NewGame();
    /// Forwarded to the back end.
    void OnScreenshot();

    /// The timer's tick: writes the text when it changed since the last write began, unless a failed
    /// write waits for its next retry.
    void SaveBufferTimerElapsed();
    /// Stops the timer (waiting for a write in progress), then writes a pending text at once.
    void WriteLastAndStop();
    /// Writes that failed since the last one that succeeded.
    int FailedWrites() const;

    /// The whole store text.
    std::string SerializedText() const;
    /// The text split at every '#', the last piece included.
    std::vector<std::string> AllSaves() const;
    /// A save happened since the last write began (or a write failed and waits for the next tick).
    bool NeedsFileUpdate() const { return needsFileUpdate_.load(); }
    /// A write of this store is in progress.
    bool IsWriting() const { return writing_.load(); }
    /// Which store this is.
    SaveFileType Type() const { return saveFileType_; }
    /// The file back end.
    IPlatformSerializer& PlatformSerializer() const { return *platformSerializer_; }
    /// The timer, once started.
    const engine::PeriodicTimer* SaveBufferTimer() const { return saveBufferTimer_.get(); }
    /// Text naming the store and its file.
    std::string Description() const;

private:
    // Holds the ticks off while it lives (wipe, deletion).
    class WriteHold {
    public:
        explicit WriteHold(std::shared_ptr<SerializerAPI> store);
        ~WriteHold();
        WriteHold(const WriteHold&) = delete;
        WriteHold& operator=(const WriteHold&) = delete;
        SerializerAPI* Store() const { return store_.get(); }

    private:
        std::shared_ptr<SerializerAPI> store_;
    };

    static engine::Routine NewGameRoutine(std::shared_ptr<SerializerAPI> store);
    bool WritePending(bool last);
    void NoteWriteResult(bool written);
    static engine::Routine DeleteAllRoutine(std::shared_ptr<SerializerAPI> store);
    void StoreValue(std::string_view key, std::string_view value);
    std::optional<std::string> Lookup(std::string_view key) const;
    void ReportBadValue(std::string_view key, std::string_view value, const char* kind) const;
    bool CheckKey(std::string_view key, const char* operation) const;
    void ClearForWipe();

    const SaveFileType saveFileType_;
    const std::unique_ptr<IPlatformSerializer> platformSerializer_;
    mutable std::mutex mutex_; // guards text_, reportedKeys_ and the tick's check-and-claim
    SaveText text_;
    mutable std::unordered_set<std::string> reportedKeys_; // bad values already logged
    std::atomic<bool> needsFileUpdate_{false};
    std::atomic<bool> writing_{false};
    std::atomic<int> holds_{0};
    int failedWrites_ = 0;     // guarded by mutex_
    int ticksBeforeRetry_ = 0; // guarded by mutex_
    std::unique_ptr<engine::PeriodicTimer> saveBufferTimer_;
};

} // namespace brisal

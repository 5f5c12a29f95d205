#include "core/save/SerializerAPI.h"

#include "core/save/AndroidSerializer.h"
#include "core/save/LogExcerpt.h"
#include "core/save/SaveFeedback.h"

#include "engine/base/Log.h"
#include "engine/math/Format.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <array>
#include <cmath>

namespace brisal {

// --- SaveText -------------------------------------------------------------------------------------

namespace {

constexpr std::string_view kAmp = "&amp;";
constexpr std::string_view kPercent = "&percnt;";
constexpr std::string_view kHash = "&num;";

bool NeedsEscape(std::string_view text) {
    return text.find_first_of("&%#") != std::string_view::npos;
}

} // namespace

std::string SaveText::Escape(std::string_view text) {
    if (!NeedsEscape(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '&')
            out += kAmp;
        else if (c == kSplitterMiddle)
            out += kPercent;
        else if (c == kSplitterEnd)
            out += kHash;
        else
            out.push_back(c);
    }
    return out;
}

std::string SaveText::Unescape(std::string_view text) {
    std::size_t amp = text.find('&');
    if (amp == std::string_view::npos)
        return std::string(text);
    std::string out(text.substr(0, amp));
    out.reserve(text.size());
    for (std::size_t i = amp; i < text.size();) {
        std::string_view rest = text.substr(i);
        if (rest.starts_with(kAmp)) {
            out.push_back('&');
            i += kAmp.size();
        } else if (rest.starts_with(kPercent)) {
            out.push_back(kSplitterMiddle);
            i += kPercent.size();
        } else if (rest.starts_with(kHash)) {
            out.push_back(kSplitterEnd);
            i += kHash.size();
        } else {
            out.push_back(text[i]);
            ++i;
        }
    }
    return out;
}

std::string_view SaveText::KeyPart(std::string_view piece) {
    return piece.substr(0, piece.find(kSplitterMiddle));
}

std::string_view SaveText::ValuePart(std::string_view piece) {
    std::size_t middle = piece.find(kSplitterMiddle);
    if (middle == std::string_view::npos)
        return {};
    std::string_view value = piece.substr(middle + 1);
    return value.substr(0, value.find(kSplitterMiddle));
}

bool SaveText::KeyMatches(std::string_view piece, std::string_view key) {
    std::string_view raw = KeyPart(piece);
    if (raw.find('&') == std::string_view::npos)
        return raw == key;
    return Unescape(raw) == key;
}

void SaveText::AddToIndex(std::uint32_t piece) {
    std::string_view raw = KeyPart(pieces_[piece]);
    if (raw.empty())
        return; // empty keys are never saved nor looked up
    std::string key = raw.find('&') == std::string_view::npos ? std::string(raw) : Unescape(raw);
    auto [slot, inserted] = index_.try_emplace(std::move(key));
    if (inserted)
        slot->second.first = piece;
    else
        slot->second.more.push_back(piece);
}

void SaveText::Assign(std::string_view text) {
    pieces_.clear();
    index_.clear();
    emptyInnerPieces_ = 0;
    textSize_ = text.size();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(kSplitterEnd, start);
        if (end == std::string_view::npos) {
            pieces_.emplace_back(text.substr(start));
            break;
        }
        pieces_.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        AddToIndex(static_cast<std::uint32_t>(i));
        if (i > 0 && i + 1 < pieces_.size() && pieces_[i].empty())
            ++emptyInnerPieces_;
    }
}

namespace {
bool IsLineEndPiece(std::string_view piece) {
    return !piece.empty() && piece.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}
} // namespace

std::string SaveText::WithOneLineEndPiece(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        std::size_t end = text.find(kSplitterEnd, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    auto kept = std::find_if(pieces.begin(), pieces.end() - 1, IsLineEndPiece);
    if (kept == pieces.end() - 1)
        return std::string(text); // the file's line end becomes that piece at the first save
    std::string out;
    out.reserve(text.size());
    for (auto piece = pieces.begin(); piece != pieces.end() - 1; ++piece) {
        if (piece != kept && IsLineEndPiece(*piece))
            continue;
        out += *piece;
        out.push_back(kSplitterEnd);
    }
    if (!IsLineEndPiece(pieces.back()))
        out += pieces.back();
    return out;
}

// Sized once and copied piece by piece: appending checked the room at every piece and splitter,
// and the writer builds the whole text at every write.
std::string SaveText::Text() const {
    if (pieces_.empty())
        return {};
    std::size_t size = pieces_.size() - 1;
    for (const std::string& piece : pieces_)
        size += piece.size();
    std::string text(size, kSplitterEnd);
    char* at = text.data();
    for (const std::string& piece : pieces_) {
        std::memcpy(at, piece.data(), piece.size());
        at += piece.size() + 1;
    }
    return text;
}

std::optional<std::string> SaveText::Find(std::string_view key) const {
    auto slot = index_.find(key);
    if (slot == index_.end())
        return std::nullopt;
    // The piece after the last '#' is not an entry; indices are in text order, so only the first
    // one can be the last piece when it is the only one.
    std::uint32_t piece = slot->second.first;
    if (piece + 1 == pieces_.size())
        return std::nullopt;
    return Unescape(ValuePart(pieces_[piece]));
}

// Replacing every piece with the key, appending the entry when none had it, joining with '#' and
// then merging "##" into "#" comes down to this when no inner piece is empty: the merge only removes
// the empty last piece, and the text ends with '#' again.
void SaveText::Save(std::string_view key, std::string_view value) {
    std::string entry = Escape(key);
    entry.push_back(kSplitterMiddle);
    entry += Escape(value);
    if (emptyInnerPieces_ > 0) {
        SaveByRebuilding(key, entry);
        return;
    }
    auto slot = index_.find(key);
    bool found = slot != index_.end();
    if (found) {
        auto replace = [&](std::uint32_t piece) {
            textSize_ = textSize_ - pieces_[piece].size() + entry.size();
            pieces_[piece] = entry;
        };
        replace(slot->second.first);
        for (std::uint32_t piece : slot->second.more)
            replace(piece);
    }
    if (pieces_.size() > 1 && pieces_.back().empty()) {
        pieces_.pop_back();
        textSize_ -= 1;
    }
    if (!found) {
        textSize_ += entry.size() + 1;
        pieces_.push_back(std::move(entry));
        AddToIndex(static_cast<std::uint32_t>(pieces_.size() - 1));
    }
    textSize_ += 1;
    pieces_.emplace_back();
}

// Hand-made texts with "##" inside take the literal way once; the merge leaves fewer empty pieces
// each time, so the store soon comes back to the quick way.
void SaveText::SaveByRebuilding(std::string_view key, const std::string& entry) {
    std::string joined;
    joined.reserve(textSize_ + entry.size() + 2);
    bool found = false;
    for (const std::string& piece : pieces_) {
        if (KeyMatches(piece, key)) {
            joined += entry;
            found = true;
        } else {
            joined += piece;
        }
        joined.push_back(kSplitterEnd);
    }
    if (!found) {
        joined += entry;
        joined.push_back(kSplitterEnd);
    }
    std::string merged;
    merged.reserve(joined.size());
    for (std::size_t i = 0; i < joined.size();) {
        if (joined[i] == kSplitterEnd && i + 1 < joined.size() && joined[i + 1] == kSplitterEnd) {
            merged.push_back(kSplitterEnd);
            i += 2;
        } else {
            merged.push_back(joined[i]);
            ++i;
        }
    }
    Assign(merged);
}

// --- the table --------------------------------------------------------------------------------------

namespace {

struct Table {
    std::array<std::shared_ptr<SerializerAPI>, kSaveFileTypeCount> slots;
    engine::IFileSystem* files = nullptr; // null: the real disk
    bool shutDown = false;                 // ShutdownAll ran: no more writer threads
};

// Never destroyed: the stores are written and their threads joined by ShutdownAll before main
// returns. A destructor here would run after the crypto library's own exit clean-up, which the
// writes need.
Table& TheTable() {
    static Table* const table = new Table;
    return *table;
}

std::shared_ptr<SerializerAPI>& Slot(SaveFileType type) {
    return TheTable().slots.at(static_cast<std::size_t>(type));
}

std::string VectorText(const engine::Vector3& v) {
    return fmt::format("{}+{}+{}", engine::FormatShortest(v.x), engine::FormatShortest(v.y),
                       engine::FormatShortest(v.z));
}

// Splits at '+' but not at the sign of an exponent ("1E+10+0+0").
std::vector<std::string_view> SplitVector(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+' && !(i > start && (text[i - 1] == 'E' || text[i - 1] == 'e'))) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

const engine::Vector3 kNoVector(-9999.0f, -9999.0f, -9999.0f);

// A stored vector is a place or a turn in a level. Scene data places nothing beyond this, and a
// place far past it (1e37) is none the physics world can hold: read as no value at all.
constexpr float kMaxVectorValue = 1e9f;

} // namespace

std::shared_ptr<SerializerAPI>
SerializerAPI::Create(SaveFileType saveFileType, std::unique_ptr<IPlatformSerializer> platformSerializer) {
    return std::make_shared<SerializerAPI>(PassKey{}, saveFileType, std::move(platformSerializer));
}

SerializerAPI::SerializerAPI(PassKey, SaveFileType saveFileType,
                             std::unique_ptr<IPlatformSerializer> platformSerializer)
    : saveFileType_(saveFileType), platformSerializer_(std::move(platformSerializer)) {}

SerializerAPI::~SerializerAPI() {
    if (saveBufferTimer_)
        saveBufferTimer_->Stop();
}

SerializerAPI& SerializerAPI::CreateOrGetSerializerAPI(SaveFileType saveFileType,
                                                       const std::function<void(SerializerAPI&)>& onDone) {
    std::shared_ptr<SerializerAPI>& slot = Slot(saveFileType);
    if (slot) {
        engine::Log::Info("Returning already created serializer for {}", ToString(saveFileType));
        if (onDone)
            onDone(*slot);
        return *slot;
    }
    engine::IFileSystem& files = TheTable().files ? *TheTable().files : engine::Files::Real();
    slot = Create(saveFileType, std::make_unique<AndroidSerializer>(saveFileType, files,
                                                                    engine::Platform::persistentDataPath()));
    // The back end reads at once, so the store is filled before the creating component's Awake ends.
    slot->ReadFromFile();
    if (onDone)
        onDone(*slot);
    if (TheTable().shutDown) {
        engine::Log::Warning(
            "[SerializerAPI] {} opened after the save stores were shut down; its saves are not written",
            ToString(saveFileType));
        return *slot;
    }
    slot->StartTimer();
    return *slot;
}

SerializerAPI& SerializerAPI::ForType(SaveFileType saveFileType) {
    if (SerializerAPI* store = Find(saveFileType))
        return *store;
    return CreateOrGetSerializerAPI(saveFileType);
}

SerializerAPI* SerializerAPI::Find(SaveFileType saveFileType) {
    return Slot(saveFileType).get();
}

void SerializerAPI::InitializeSaveCache(SaveFileType saveFileType, std::string_view serializedData) {
    if (SerializerAPI* store = Find(saveFileType))
        store->InitializeSaveCache(serializedData);
    else
        engine::Log::Error("[SerializerAPI] InitializeSaveCache: the store {} does not exist yet",
                           ToString(saveFileType));
}

void SerializerAPI::ResetForTests() {
    Table& table = TheTable();
    for (auto& slot : table.slots) {
        if (slot && slot->saveBufferTimer_)
            slot->saveBufferTimer_->Stop();
        slot.reset();
    }
    table.files = nullptr;
    table.shutDown = false;
    SaveFeedback::ResetForTests();
}

void SerializerAPI::ShutdownAll() {
    Table& table = TheTable();
    table.shutDown = true;
    for (auto& slot : table.slots) {
        if (slot)
            slot->WriteLastAndStop();
        slot.reset();
    }
}

void SerializerAPI::SetFileSystemForTests(engine::IFileSystem* files) {
    TheTable().files = files;
}

// --- one store ------------------------------------------------------------------------------------

void SerializerAPI::ReadFromFile() {
    platformSerializer_->ReadSerializedObjectAsync(
        [this](std::string text) { InitializeSaveCache(SaveText::WithOneLineEndPiece(text)); });
}

void SerializerAPI::StartTimer() {
    if (!saveBufferTimer_)
        saveBufferTimer_ = std::make_unique<engine::PeriodicTimer>(
            kWriteInterval, [this] { SaveBufferTimerElapsed(); }, ToString(saveFileType_) + " save buffer");
    saveBufferTimer_->Start();
    engine::Log::Info("[SerializerAPI] Set save check timer. {}", saveBufferTimer_->Description());
}

void SerializerAPI::InitializeSaveCache(std::string_view serializedData) {
    std::lock_guard lock(mutex_);
    text_.Assign(serializedData);
    reportedKeys_.clear();
}

std::string SerializerAPI::Description() const {
    return fmt::format("SerializerAPI({}, {})", ToString(saveFileType_), platformSerializer_->Description());
}

bool SerializerAPI::CheckKey(std::string_view key, const char* operation) const {
    if (!key.empty())
        return true;
    engine::Log::Error("[SerializerAPI] {} {}: the key is empty", ToString(saveFileType_), operation);
    return false;
}

void SerializerAPI::StoreValue(std::string_view key, std::string_view value) {
    if (!CheckKey(key, "OnSave"))
        return;
    std::lock_guard lock(mutex_);
    text_.Save(key, value);
    if (!reportedKeys_.empty())
        reportedKeys_.erase(std::string(key));
    needsFileUpdate_ = true;
}

void SerializerAPI::OnSave(std::string_view key, int value) {
    StoreValue(key, engine::FormatInt(value));
}

void SerializerAPI::OnSave(std::string_view key, float value) {
    StoreValue(key, engine::FormatShortest(value));
}

void SerializerAPI::OnSave(std::string_view key, bool value) {
    StoreValue(key, value ? "1" : "0");
}

void SerializerAPI::OnSave(std::string_view key, const engine::Vector3& value) {
    StoreValue(key, VectorText(value));
}

void SerializerAPI::OnSave(std::string_view key, std::string_view value) {
    StoreValue(key, value);
}

void SerializerAPI::DeleteKey(std::string_view key) {
    StoreValue(key, "");
}

std::optional<std::string> SerializerAPI::Lookup(std::string_view key) const {
    if (!CheckKey(key, "load"))
        return std::nullopt;
    std::lock_guard lock(mutex_);
    return text_.Find(key);
}

// One error per key and stored value, so a load in a loop does not flood the log.
void SerializerAPI::ReportBadValue(std::string_view key, std::string_view value, const char* kind) const {
    {
        std::lock_guard lock(mutex_);
        if (!reportedKeys_.insert(std::string(key)).second)
            return;
    }
    engine::Log::Error("[SerializerAPI] {}: the value '{}' of key '{}' is not {}; using the default",
                       ToString(saveFileType_), LogExcerpt(value), LogExcerpt(key), kind);
}

std::string SerializerAPI::OnLoadString(std::string_view key) const {
    return Lookup(key).value_or(std::string());
}

int SerializerAPI::OnLoadInt(std::string_view key) const {
    std::optional<std::string> text = Lookup(key);
    int value = 0;
    if (!text || text->empty())
        return 0;
    if (!engine::ParseInt(*text, value)) {
        ReportBadValue(key, *text, "an integer");
        return 0;
    }
    return value;
}

float SerializerAPI::OnLoadFloat(std::string_view key) const {
    std::optional<std::string> text = Lookup(key);
    float value = 0;
    if (!text || text->empty())
        return 0;
    // "NaN", "Infinity" and numbers beyond a float's range parse, but no caller can use them.
    if (!engine::ParseFloat(*text, value) || !std::isfinite(value)) {
        ReportBadValue(key, *text, "a finite number");
        return 0;
    }
    return value;
}

bool SerializerAPI::OnLoadBool(std::string_view key) const {
    std::optional<std::string> text = Lookup(key);
    int value = 0;
    return text && engine::ParseInt(*text, value) && value == 1;
}

engine::Vector3 SerializerAPI::OnLoadVector3(std::string_view key) const {
    std::optional<std::string> text = Lookup(key);
    if (!text || text->empty())
        return kNoVector;
    std::vector<std::string_view> parts = SplitVector(*text);
    engine::Vector3 value;
    auto bounded = [](std::string_view part, float& out) {
        return engine::ParseFloat(part, out) && std::abs(out) <= kMaxVectorValue; // NaN fails too
    };
    if (parts.size() != 3 || !bounded(parts[0], value.x) || !bounded(parts[1], value.y) ||
        !bounded(parts[2], value.z)) {
        ReportBadValue(key, *text, "three finite numbers within +/-1e9 joined by '+'");
        return kNoVector;
    }
    return value;
}

void SerializerAPI::OnScreenshot() {
    platformSerializer_->OnScreenshot();
}

std::string SerializerAPI::SerializedText() const {
    std::lock_guard lock(mutex_);
    return text_.Text();
}

std::vector<std::string> SerializerAPI::AllSaves() const {
    std::lock_guard lock(mutex_);
    return text_.Pieces();
}

void SerializerAPI::SaveBufferTimerElapsed() {
    WritePending(false);
}

bool SerializerAPI::WritePending(bool last) {
    std::string buffer;
    bool retrying = false;
    {
        // Checking and claiming under the lock: a wipe that has just raised its hold, or a write
        // still running (the timer never overlaps itself, but a tick can also be called directly),
        // leaves the pending write for a later tick.
        std::lock_guard lock(mutex_);
        if (holds_.load() > 0 || writing_.load() || !needsFileUpdate_.load() ||
            !platformSerializer_->CanWrite())
            return true;
        if (!last && ticksBeforeRetry_ > 0) {
            --ticksBeforeRetry_;
            return true;
        }
        needsFileUpdate_ = false;
        writing_ = true;
        // A text emptied by a deletion or a wipe of the settings would be written without its first
        // entry, and the next start would not take the file for a store.
        if (const std::string& first = text_.Pieces().front(); SaveText::KeyPart(first) != "Init") {
            std::string_view entry = AndroidSerializer::kNewFileText;
            if (first.empty())
                entry.remove_suffix(1); // the text begins with its own '#'
            text_.Assign(std::string(entry) + text_.Text());
        }
        buffer = text_.Text();
        retrying = failedWrites_ > 0;
    }
    // A retry of a failing write is quiet: its first failure has been told.
    if (!retrying)
        engine::Log::Info("[SerializerAPI] Schedule writing is initiated.");
    SaveFeedback::SetIsSaving(saveFileType_, true);
    bool written = false;
    platformSerializer_->WriteSerializedObject(buffer, [&written](bool success) { written = success; });
    if (!retrying)
        engine::Log::Info("[SerializerAPI] Schedule writing DONE!");
    {
        std::lock_guard lock(mutex_);
        // The text is still in memory; without this it would only reach the disk after another save.
        if (!written)
            needsFileUpdate_ = true;
        writing_ = false;
    }
    NoteWriteResult(written);
    SaveFeedback::SetIsSaving(saveFileType_, false);
    return written;
}

// A disk that is full or read-only fails every write; the store retries less and less often (up to
// kMaxRetryTicks apart) and tells the log once when the failures begin and once when they end.
void SerializerAPI::NoteWriteResult(bool written) {
    int failures = 0;
    {
        std::lock_guard lock(mutex_);
        if (written) {
            std::swap(failures, failedWrites_);
            ticksBeforeRetry_ = 0;
        } else {
            failures = ++failedWrites_;
            ticksBeforeRetry_ = std::min(1 << std::min(failures - 1, 16), kMaxRetryTicks) - 1;
        }
    }
    if (written && failures > 0) {
        platformSerializer_->SetWriteLogging(true);
        engine::Log::Info("[SerializerAPI] {}: the file is written again, after {} failed writes",
                          ToString(saveFileType_), failures);
    } else if (!written && failures == 1) {
        platformSerializer_->SetWriteLogging(false);
        engine::Log::Warning("[SerializerAPI] {}: the write failed; the saves are kept in memory and "
                             "the write is retried quietly, less and less often, until it works",
                             ToString(saveFileType_));
    }
}

int SerializerAPI::FailedWrites() const {
    std::lock_guard lock(mutex_);
    return failedWrites_;
}

void SerializerAPI::WriteLastAndStop() {
    if (saveBufferTimer_)
        saveBufferTimer_->Stop(); // waits for a write in progress
    if (!needsFileUpdate_.load()) {
        // A file deleted after its last write (its folder removed during play) goes back whole.
        if (holds_.load() > 0 || !platformSerializer_->CanWrite() || !platformSerializer_->FileIsGone())
            return;
        needsFileUpdate_ = true;
    }
    if (holds_.load() > 0 || !platformSerializer_->CanWrite()) {
        engine::Log::Error("[SerializerAPI] {}: the last saves are not written: {}", ToString(saveFileType_),
                           holds_.load() > 0 ? "a wipe is still running" : "the file is kept as it is");
        return;
    }
    platformSerializer_->SetWriteLogging(true);
    if (!WritePending(true))
        engine::Log::Error("[SerializerAPI] {}: the last saves could not be written to the file",
                           ToString(saveFileType_));
}

// --- wipe and deletion ------------------------------------------------------------------------------

SerializerAPI::WriteHold::WriteHold(std::shared_ptr<SerializerAPI> store) : store_(std::move(store)) {
    std::lock_guard lock(store_->mutex_);
    ++store_->holds_;
}

SerializerAPI::WriteHold::~WriteHold() {
    std::lock_guard lock(store_->mutex_);
    --store_->holds_;
}

void SerializerAPI::ClearForWipe() {
    std::lock_guard lock(mutex_);
    needsFileUpdate_ = false;
    text_.Assign("");
    reportedKeys_.clear();
}

engine::Routine SerializerAPI::NewGame() {
    return NewGameRoutine(shared_from_this());
}

engine::Routine SerializerAPI::DeleteAll() {
    return DeleteAllRoutine(shared_from_this());
}

// The lambdas capture a plain pointer from a local: the hold keeps the store alive for as long as
// the routine lives.
engine::Routine SerializerAPI::NewGameRoutine(std::shared_ptr<SerializerAPI> owner) {
    WriteHold hold(std::move(owner));
    SerializerAPI* store = hold.Store();
    co_await engine::WaitWhile([store] { return store->IsWriting(); });
    store->ClearForWipe();
    bool replaced = store->platformSerializer_->NewGame();
    if (store->saveFileType_ != SaveFileType::GAME)
        co_return;
    // The new game starts from the fresh text in memory whatever the disk did; the old file is
    // never read again, and a file that could not be replaced is written by the background writer.
    {
        std::lock_guard lock(store->mutex_);
        store->text_.Assign(std::string(AndroidSerializer::kNewFileText) + "\n");
        store->needsFileUpdate_ = !replaced;
    }
    if (!replaced)
        engine::Log::Error("[SerializerAPI] The progress wipe could not replace the file of {}; the new "
                           "game starts from an empty store and the file is written in the background",
                           store->platformSerializer_->Description());
    store->NoteWriteResult(replaced);
}

engine::Routine SerializerAPI::DeleteAllRoutine(std::shared_ptr<SerializerAPI> owner) {
    WriteHold hold(std::move(owner));
    SerializerAPI* store = hold.Store();
    co_await engine::WaitWhile([store] { return store->IsWriting(); });
    store->ClearForWipe();
    co_await store->platformSerializer_->DeleteAll();
}

} // namespace brisal

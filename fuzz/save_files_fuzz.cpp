// libFuzzer target for the save store's files: a store is opened on the in-memory disk with
// whatever the input puts in place of "Profile" and "Profile.back" (store texts, cut ones, numbers
// that are not finite, links, pipes, folders, files too large, reads that fail), then saves, writes
// and hostile changes of the disk follow, and the program's end writes what is left.
//
// Input: byte 0: bit 0 the settings store (else the progress store), bits 1-3 how many reads of
// "Profile" fail, bits 4-5 how (too many open files, an input/output error, no permission), bit 6
// "Profile"'s text begins with the "Init" entry, bit 7 so does "Profile.back"'s; byte 1 what stands
// at "Profile" and byte 2 at "Profile.back" (0 nothing, 1 a file with the text, then the hostile
// entries in their order); then "Profile"'s text up to a zero byte, "Profile.back"'s up to the next,
// and the operations.
//
// Checked all along: nothing the real disk would turn into harm (a write through a link, an open
// that waits on a pipe, a read without end), nothing outside the save folder changes, every typed
// load gives a finite number, every save is seen by the next load. Checked once open: the store
// holds what its file held (the cut piece of a cut store dropped), or starts fresh with what held
// no store set aside, or keeps to memory when its file cannot be read, leaving the file as it was.
// Checked after every write and at the end: "Profile" holds the store's text, and a new run reads
// back every save.

#include "tests/core/save/HostileEntries.h"
#include "tests/core/save/SaveTextReference.h"

#include "core/save/AndroidSerializer.h"
#include "core/save/SerializerAPI.h"
#include "engine/base/Log.h"
#include "engine/math/Format.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace brisal;
using namespace brisal::test;

const std::filesystem::path kRoot = "/saves";
constexpr int kPlaces = 2 + static_cast<int>(std::size(kHostileEntries)); // nothing, a file, the entries

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "save files: %s\n", what.c_str());
    std::abort();
}

void Check(bool holds, const std::string& what) {
    if (!holds)
        Fail(what);
}

// Short texts from letters, digits, the store's marks and a two-byte letter: always UTF-8.
std::string Word(ByteReader& bytes, std::size_t most) {
    static constexpr std::string_view kAlphabet = "abcINT019 .-+%#&;\n";
    std::size_t length = bytes.Byte() % (most + 1);
    std::string word;
    for (std::size_t i = 0; i < length; ++i) {
        std::uint8_t b = bytes.Byte();
        if (b >= 240)
            word += "\xC3\xA9";
        else
            word += kAlphabet[b % kAlphabet.size()];
    }
    return word;
}

float Number(ByteReader& bytes) {
    static constexpr float kNumbers[] = {0.5f,
                                         -3.0f,
                                         1e10f,
                                         1e-40f,
                                         -9999.0f,
                                         std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity()};
    return kNumbers[bytes.Byte() % std::size(kNumbers)];
}

std::string TrimmedWithLineEnd(std::string_view text) {
    std::size_t end = text.find_last_not_of(" \t\n\v\f\r");
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1)) + "\n";
}

// What a store reads from a file that holds a store text: no byte-order mark, no piece cut short
// after the last '#', one line-end piece.
std::string ReadAsStore(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    std::size_t last = text.rfind('#');
    std::size_t tail = last == std::string::npos ? 0 : last + 1;
    if (text.find_first_not_of(" \t\n\v\f\r", tail) != std::string::npos)
        text.erase(tail);
    return SaveText::WithOneLineEndPiece(text);
}

bool IsBlank(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

bool BackBlocks(int backPlace) {
    return backPlace >= 2 && BlocksTheTemporaryFile(kHostileEntries[backPlace - 2]);
}

std::shared_ptr<SerializerAPI> Open(FakeFileSystem& files, SaveFileType type) {
    auto store = SerializerAPI::Create(
        type, std::make_unique<AndroidSerializer>(type, files, kRoot, std::chrono::milliseconds(0)));
    store->ReadFromFile();
    return store;
}

// What the store must hold once open, from what stood at its two files; `setAside` tells that what
// stood at "Profile" must now stand at "Profile.unreadable".
std::string ExpectedAtOpen(int profilePlace, const std::string& profileText, int backPlace,
                           const std::string& backText, bool& setAside) {
    setAside = false;
    auto hostile = [](int place) { return kHostileEntries[place - 2]; };
    // A link that leads nowhere holds nothing, and an empty file counts as none: "Profile.back" may
    // then hold the progress.
    bool profileMissing = profilePlace == 0 || (profilePlace == 1 && IsBlank(profileText)) ||
                          (profilePlace >= 2 && (hostile(profilePlace) == HostileEntry::LinkNowhere ||
                                                 hostile(profilePlace) == HostileEntry::LinkToItself));
    if (profileMissing) {
        if (backPlace == 1 && AndroidSerializer::ReadsAsStoreText(backText))
            return ReadAsStore(backText);
        return "Init%1#\n";
    }
    if (profilePlace == 1) {
        if (!AndroidSerializer::WhyNotAStoreText(profileText).empty()) {
            setAside = true;
            return "Init%1#\n";
        }
        return ReadAsStore(profileText);
    }
    switch (hostile(profilePlace)) {
    case HostileEntry::LinkToStoreOutside:
        return ReadAsStore(kOutsideStoreText);
    case HostileEntry::CutStore:
        return ReadAsStore("Init%1#\n#A%");
    default:
        setAside = true;
        return "Init%1#\n";
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    ByteReader head(input.substr(0, 3));
    const std::uint8_t flags = head.Byte();
    const int profilePlace = head.Byte() % kPlaces;
    const int backPlace = head.Byte() % kPlaces;
    std::string_view rest = input.substr(std::min<std::size_t>(3, input.size()));
    std::size_t firstEnd = std::min(rest.find('\0'), rest.size());
    std::string profileText(rest.substr(0, firstEnd));
    rest = rest.substr(std::min(firstEnd + 1, rest.size()));
    std::size_t secondEnd = std::min(rest.find('\0'), rest.size());
    std::string backText(rest.substr(0, secondEnd));
    ByteReader ops(rest.substr(std::min(secondEnd + 1, rest.size())));
    if (flags & 0x40)
        profileText = "Init%1#\n#" + profileText;
    if (flags & 0x80)
        backText = "Init%1#\n#" + backText;

    const SaveFileType type = flags & 1 ? SaveFileType::SETTINGS : SaveFileType::GAME;
    const std::filesystem::path folder = kRoot / AndroidSerializer::FolderName(type);
    const std::filesystem::path profile = folder / "Profile", back = folder / "Profile.back";
    const int failedReads = (flags >> 1) & 7;
    static constexpr engine::FileErrorKind kKinds[] = {
        engine::FileErrorKind::Other, engine::FileErrorKind::IO, engine::FileErrorKind::AccessDenied,
        engine::FileErrorKind::Other};
    static constexpr const char* kReasons[] = {"Too many open files", "Input/output error",
                                               "Permission denied", "Too many open files"};

    FakeFileSystem files;
    PutSurroundings(files);
    auto place = [&](const std::filesystem::path& at, int what, const std::string& text) {
        if (what == 1)
            files.Put(at, text);
        else if (what >= 2)
            PutHostile(files, at, kHostileEntries[what - 2]);
    };
    place(profile, profilePlace, profileText);
    place(back, backPlace, backText);
    if (failedReads > 0)
        files.FailReads(profile, failedReads, kKinds[(flags >> 4) & 3], kReasons[(flags >> 4) & 3]);

    auto outsideIntact = [&] {
        Check(files.Hazards().empty(), "harm: " + (files.Hazards().empty() ? "" : files.Hazards().front()));
        Check(files.Text(kOutside) == kOutsideText && files.Text(kOutsideStore) == kOutsideStoreText,
              "a file outside the save folder changed");
    };

    // --- open ----------------------------------------------------------------------------------------
    std::shared_ptr<SerializerAPI> store = Open(files, type);
    outsideIntact();
    const bool canWrite = store->PlatformSerializer().CanWrite();
    if (failedReads >= AndroidSerializer::kReadAttempts) {
        Check(!canWrite, "a file that could not be read is written over");
        Check(store->SerializedText().empty(),
              "a store that could not be read holds '" + store->SerializedText() + "'");
    } else {
        bool setAside = false;
        std::string expected = ExpectedAtOpen(profilePlace, profileText, backPlace, backText, setAside);
        Check(canWrite, "a readable store keeps to memory");
        // A folder of the user's in place of "Profile.back" keeps a new file from being written:
        // a fresh start then begins from an empty text in memory.
        const std::string text = store->SerializedText();
        const bool freshWithoutFile =
            expected == "Init%1#\n" && BackBlocks(backPlace) && (text.empty() || text == "Init%1#");
        Check(text == expected || freshWithoutFile,
              fmt::format("the store holds '{}', not '{}'", text, expected));
        if (setAside && profilePlace >= 2)
            Check(files.Text(profile.string() + ".unreadable") ==
                      SetAsideAs(kHostileEntries[profilePlace - 2]),
                  "what stood at Profile was not set aside as it was");
        if (setAside && profilePlace == 1)
            Check(files.Text(profile.string() + ".unreadable") == profileText, "the file set aside changed");
    }
    const std::string profileAtOpen = files.Text(profile);

    // --- play ------------------------------------------------------------------------------------------
    std::map<std::string, std::string> saved; // key -> the text of its last save
    auto checkLoads = [&] {
        for (const auto& [key, value] : saved) {
            Check(store->OnLoadString(key) == value,
                  fmt::format("'{}' loads as '{}', not '{}'", key, store->OnLoadString(key), value));
            float f = store->OnLoadFloat(key);
            engine::Vector3 v = store->OnLoadVector3(key);
            Check(std::isfinite(f) && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z),
                  fmt::format("'{}' ('{}') loads as a number that is not finite", key, value));
        }
    };
    bool backBlocked = BackBlocks(backPlace);
    for (int step = 0; !ops.Empty() && step < 200; ++step) {
        std::uint8_t op = ops.Byte();
        std::string key = Word(ops, 5);
        if (key.empty() || key == "Init")
            key = "k";
        switch (op % 8) {
        case 0:
        case 1: {
            std::string value = Word(ops, 12);
            store->OnSave(key, value);
            saved[key] = value;
            break;
        }
        case 2: {
            float value = Number(ops);
            store->OnSave(key, value);
            saved[key] = engine::FormatShortest(value);
            break;
        }
        case 3: {
            engine::Vector3 value(Number(ops), Number(ops), Number(ops));
            store->OnSave(key, value);
            saved[key] = fmt::format("{}+{}+{}", engine::FormatShortest(value.x),
                                     engine::FormatShortest(value.y), engine::FormatShortest(value.z));
            break;
        }
        case 4:
        case 5: {
            bool pending = store->NeedsFileUpdate();
            store->SaveBufferTimerElapsed();
            if (pending && !store->NeedsFileUpdate())
                Check(files.Text(profile) == TrimmedWithLineEnd(store->SerializedText()),
                      fmt::format("after a write Profile holds '{}'", files.Text(profile)));
            break;
        }
        case 6: {
            std::uint8_t what = ops.Byte();
            switch (what % 7) {
            case 0:
                files.FailWrites(1);
                break;
            case 1:
                files.FailRenames(1);
                break;
            case 2:
                files.CorruptReads(back, 1);
                break;
            case 3:
                if (canWrite)                 // else the file is checked to stay as it was
                    files.RemoveTree(folder); // the player deletes the save folder
                break;
            case 4:
                if (canWrite)
                    files.Delete(profile);
                break;
            case 5: {
                HostileEntry entry = kHostileEntries[ops.Byte() % std::size(kHostileEntries)];
                files.RemoveTree(back);
                if (files.DirectoryExists(folder)) {
                    PutHostile(files, back, entry);
                    backBlocked = BlocksTheTemporaryFile(entry);
                }
                break;
            }
            default: {
                // A link or another file in place of "Profile" during play: never written through.
                HostileEntry entry = kHostileEntries[ops.Byte() % std::size(kHostileEntries)];
                if (canWrite && entry != HostileEntry::EmptyFolder &&
                    entry != HostileEntry::FolderWithFiles && files.DirectoryExists(folder)) {
                    files.RemoveTree(profile);
                    PutHostile(files, profile, entry);
                }
                break;
            }
            }
            break;
        }
        default:
            checkLoads();
            break;
        }
        outsideIntact();
    }
    checkLoads();

    // --- the end of the program, and the next run --------------------------------------------------
    store->OnSave("End", 1); // a last save, so that the end writes whatever the disk went through
    saved["End"] = "1";
    files.FailWrites(0);
    files.FailRenames(0);
    files.CorruptReads(back, 0);
    if (backBlocked)
        files.RemoveTree(back);
    store->WriteLastAndStop();
    outsideIntact();
    if (!canWrite) {
        Check(files.Text(profile) == profileAtOpen, "a store that could not be read changed its file");
        return 0;
    }
    Check(!store->NeedsFileUpdate(), "the last write failed");
    Check(files.Text(profile) == TrimmedWithLineEnd(store->SerializedText()),
          fmt::format("at the end Profile holds '{}', not the store's '{}'", files.Text(profile),
                      store->SerializedText()));
    store = Open(files, type);
    outsideIntact();
    checkLoads();
    return 0;
}

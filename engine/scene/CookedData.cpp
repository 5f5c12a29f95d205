#include "engine/scene/CookedData.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

// The digest of a long text also has a form in 32-byte lanes, taken where the processor has
// them (the same digest, in about half the instructions: every text a load reads is digested).
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define XXH_DISPATCH_AVX2 1
#define XXH_TARGET_AVX2 __attribute__((__target__("avx2")))
#define XXH_ACC_ALIGN 32 // the wide form's sums are read as aligned 32-byte lanes
#define BRISAL_WIDE_DIGEST 1
#endif
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstring>
#include <filesystem>

namespace engine {

namespace {

/// What a cooked file starts with; the words and the string bytes follow, and nothing after them.
/// The numbers are this machine's (little-endian): the files are cooked where the game ships.
struct Header {
    char magic[8];
    std::uint64_t textBytes;
    std::uint64_t digest;
    std::uint64_t words;
    std::uint64_t stringBytes;
};
constexpr char kMagic[8] = {'B', 'R', 'C', 'O', 'O', 'K', '1', '\0'};
/// Beyond these a file is no cook of a data file (an asset file is at most a few megabytes).
constexpr std::uint64_t kMaxWords = std::uint64_t{1} << 28;
constexpr std::uint64_t kMaxStringBytes = std::uint64_t{1} << 30;

/// Why the header is not that of the cooked file of a text of `size` bytes and digest `digest`;
/// "" when it is.
std::string CheckHeader(const Header& header, std::size_t size, std::uint64_t digest) {
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0)
        return "not a cooked file of this version";
    if (header.textBytes != size || header.digest != digest)
        return "cooked from another text than the one it is named for";
    if (header.words > kMaxWords || header.stringBytes > kMaxStringBytes)
        return "sizes beyond any data file's";
    return {};
}

void LogBroken(std::string_view file, std::string_view why) {
    Log::Error("Cooked data '{}': {}; its JSON file is read instead", file, why);
}

} // namespace

#if BRISAL_WIDE_DIGEST
namespace {
/// XXH3_64bits of a text longer than XXH3_MIDSIZE_MAX, as its default long form makes it, in
/// AVX2's lanes.
XXH_TARGET_AVX2 std::uint64_t WideLongDigest(const void* text, std::size_t size) {
    return XXH3_hashLong_64b_internal(text, size, XXH3_kSecret, sizeof(XXH3_kSecret), XXH3_accumulate_512_avx2,
                                      XXH3_scrambleAcc_avx2);
}
} // namespace
#endif

std::uint64_t CookedData::Digest(std::string_view text) {
#if BRISAL_WIDE_DIGEST
    static const bool wide = __builtin_cpu_supports("avx2");
    if (text.size() > XXH3_MIDSIZE_MAX && wide)
        return WideLongDigest(text.data(), text.size());
#endif
    return XXH3_64bits(text.data(), text.size());
}

namespace {
/// The length of a cooked file's name: sixteen hexadecimal digits and ".tape".
constexpr std::size_t kNameLength = 16 + 5;

/// Writes the name of the cooked file of a text of digest `digest` into `out` by hand: every file
/// a load reads is named here.
void WriteName(std::uint64_t digest, char* out) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 15; i >= 0; --i, digest >>= 4)
        out[i] = kHex[digest & 0xFu];
    std::memcpy(out + 16, ".tape", 5);
}

std::string NameOf(std::uint64_t digest) {
    std::string name(kNameLength, '0');
    WriteName(digest, name.data());
    return name;
}
} // namespace

std::string CookedData::FileName(std::string_view text) {
    return NameOf(Digest(text));
}

std::string CookedData::Cook(std::string_view text) {
    const auto document = DataDocument::Parse(text);
    if (!document)
        return {};
    const std::string_view tape = document->Tape();
    const std::string_view strings = document->Strings();
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.textBytes = text.size();
    header.digest = Digest(text);
    header.words = tape.size() / sizeof(std::uint64_t);
    header.stringBytes = strings.size();
    std::string out(reinterpret_cast<const char*>(&header), sizeof header);
    out.append(tape);
    out.append(strings);
    return out;
}

bool CookedData::CookAll(const std::string& dataPath, std::map<std::string, std::string>& out, std::string& why) {
    namespace fs = std::filesystem;
    for (std::string_view folder : kCookedFolders) {
        const fs::path root = fs::path(dataPath) / folder;
        std::error_code error;
        if (!fs::is_directory(root, error))
            continue;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
            if (!it->is_regular_file(error) || it->path().extension() != ".json")
                continue;
            auto text = Files::ReadAllText(it->path());
            if (!text.ok()) {
                why = text.error().message;
                return false;
            }
            std::string cooked = Cook(text.value());
            if (!cooked.empty())
                out[FileName(text.value())] = std::move(cooked);
        }
        if (error) {
            why = "cannot list '" + root.string() + "': " + error.message();
            return false;
        }
    }
    return true;
}

bool CookedData::WriteAll(const std::string& dataPath, std::string& why, std::size_t& written) {
    std::map<std::string, std::string> files;
    if (!CookAll(dataPath, files, why))
        return false;
    const std::filesystem::path folder = std::filesystem::path(dataPath) / kFolder;
    if (Status made = Files::CreateDirectory(folder); !made) {
        why = made.error().message;
        return false;
    }
    written = 0;
    for (const auto& [name, bytes] : files) {
        auto held = Files::ReadAllText(folder / name);
        if (held.ok() && held.value() == bytes)
            continue;
        if (Status wrote = Files::WriteAllText(folder / name, bytes); !wrote) {
            why = wrote.error().message;
            return false;
        }
        ++written;
    }
    // A cook of a text edited or removed since names nothing any more.
    auto listed = Files::ListDirectory(folder);
    if (!listed.ok()) {
        why = listed.error().message;
        return false;
    }
    for (const std::string& name : listed.value()) {
        if (std::filesystem::path(name).extension() != ".tape" || files.count(name))
            continue;
        if (auto removed = Files::Delete(folder / name); !removed.ok()) {
            why = removed.error().message;
            return false;
        }
    }
    return true;
}

std::shared_ptr<const DataDocument> CookedData::Load(std::string_view text, std::string_view bytes,
                                                     std::string& why) {
    Header header{};
    if (bytes.size() < sizeof header) {
        why = "shorter than its header";
        return nullptr;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    if (why = CheckHeader(header, text.size(), Digest(text)); !why.empty())
        return nullptr;
    const std::size_t tapeBytes = header.words * sizeof(std::uint64_t);
    if (bytes.size() - sizeof header != tapeBytes + header.stringBytes) {
        why = "its length is not the one its header gives";
        return nullptr;
    }
    auto tape = std::make_unique_for_overwrite<std::uint64_t[]>(header.words);
    std::memcpy(tape.get(), bytes.data() + sizeof header, tapeBytes);
    auto strings = std::make_unique_for_overwrite<std::uint8_t[]>(header.stringBytes + 1);
    std::memcpy(strings.get(), bytes.data() + sizeof header + tapeBytes, header.stringBytes);
    return DataDocument::FromTape(std::move(tape), header.words, std::move(strings), header.stringBytes, why);
}

std::shared_ptr<const DataDocument> CookedFolder::Find(std::string_view text) const {
    // Named as a plain string and read by position, with no stream between: each of a load's
    // hundreds of files comes here, and a stream's set-up and buffers cost more than the reads.
    const std::uint64_t digest = CookedData::Digest(text);
    std::string file;
    file.reserve(folder_.size() + 1 + kNameLength);
    file += folder_;
    file += '/';
    file.resize(folder_.size() + 1 + kNameLength);
    WriteName(digest, file.data() + folder_.size() + 1);
    BinaryFile in;
    std::string why;
    if (!in.Open(file, why)) {
        if (why != "file not found")
            LogBroken(file, why);
        return nullptr; // no cook of this text: it is parsed
    }
    Header header{};
    if (in.Size() < sizeof header || !in.ReadAt(0, &header, sizeof header)) {
        LogBroken(file, "shorter than its header");
        return nullptr;
    }
    if (why = CheckHeader(header, text.size(), digest); !why.empty()) {
        LogBroken(file, why);
        return nullptr;
    }
    // The words and bytes go straight into the document's buffers.
    const std::uint64_t tapeBytes = header.words * sizeof(std::uint64_t);
    auto tape = std::make_unique_for_overwrite<std::uint64_t[]>(header.words);
    auto strings = std::make_unique_for_overwrite<std::uint8_t[]>(header.stringBytes + 1);
    if (in.Size() != sizeof header + tapeBytes + header.stringBytes ||
        !in.ReadAt(sizeof header, tape.get(), tapeBytes) ||
        !in.ReadAt(sizeof header + tapeBytes, strings.get(), header.stringBytes)) {
        LogBroken(file, "its length is not the one its header gives");
        return nullptr;
    }
    auto document =
        DataDocument::FromTape(std::move(tape), header.words, std::move(strings), header.stringBytes, why);
    if (!document)
        LogBroken(file, why);
    return document;
}

} // namespace engine

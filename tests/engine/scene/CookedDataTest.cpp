// The cooked data: the committed files are what the cook writes from the shipped JSON, a load
// builds from them what it builds from the JSON, and a file that is stale or broken leaves the
// load to the JSON with one error naming it.

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/scene/CookedData.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace {

using brisal::test::DataFolder;
using engine::CookedData;
using engine::DataDocument;

constexpr const char* kRecook = "bash scripts/cook_data.sh";

/// A source that has nothing cooked: the texts read while it is the last one added are parsed.
class NothingCooked final : public engine::CookedSource {
public:
    std::shared_ptr<const DataDocument> Find(std::string_view) const override { return nullptr; }
};

/// The shipped cooked folder, counting the texts it gives documents for while it is the last added.
class CountedCooked final : public engine::CookedSource {
public:
    std::shared_ptr<const DataDocument> Find(std::string_view text) const override {
        auto document = folder_.Find(text);
        found += document != nullptr;
        return document;
    }
    mutable int found = 0;

private:
    engine::CookedFolder folder_{DataFolder() + "/" + std::string(CookedData::kFolder)};
};

TEST(CookedDataTest, CommittedFilesAreWhatTheCookWrites) {
    std::map<std::string, std::string> cooked;
    std::string why;
    ASSERT_TRUE(CookedData::CookAll(DataFolder(), cooked, why)) << why;
    ASSERT_FALSE(cooked.empty());
    const std::string folder = DataFolder() + "/" + std::string(CookedData::kFolder);
    for (const auto& [name, bytes] : cooked) {
        auto held = engine::Files::ReadAllText(folder + "/" + name);
        ASSERT_TRUE(held.ok()) << folder << "/" << name << " is missing: run " << kRecook;
        EXPECT_TRUE(held.value() == bytes) << folder << "/" << name << " is stale: run " << kRecook;
    }
    auto listed = engine::Files::ListDirectory(folder);
    ASSERT_TRUE(listed.ok());
    for (const std::string& name : listed.value())
        EXPECT_TRUE(cooked.count(name)) << folder << "/" << name << " names no data file: run " << kRecook;
}

// The cooked document of every shipped text is its parse: the same words and string bytes, so
// every value, key and order a reader walks is the same.
TEST(CookedDataTest, EveryCookedTextLoadsAsItsParse) {
    std::map<std::string, std::string> texts; // by cooked name
    for (std::string_view folder : CookedData::kCookedFolders)
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder() + "/" + std::string(folder)))
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                auto text = engine::Files::ReadAllText(entry.path());
                ASSERT_TRUE(text.ok());
                texts[CookedData::FileName(text.value())] = text.value();
            }
    const std::string folder = DataFolder() + "/" + std::string(CookedData::kFolder);
    engine::CookedFolder source(folder);
    int loaded = 0;
    for (const auto& [name, text] : texts) {
        const auto parsed = DataDocument::Parse(text);
        const auto cooked = source.Find(text);
        ASSERT_EQ(static_cast<bool>(parsed), static_cast<bool>(cooked)) << name;
        if (!parsed)
            continue;
        ++loaded;
        EXPECT_EQ(parsed->Tape(), cooked->Tape()) << name;
        EXPECT_EQ(parsed->Strings(), cooked->Strings()) << name;
        EXPECT_EQ(parsed->Root().ToJson(), cooked->Root().ToJson()) << name;
    }
    EXPECT_GT(loaded, 0);
}

/// What a build made: each object's name, tag, layer, activity, pose (to the bit) and components
/// with their enabled flags, a line each, the children after their parent.
void Describe(const engine::GameObject& object, const std::string& indent, std::string& out) {
    const engine::Transform& t = *object.transform();
    auto bits = [](float f) { return std::to_string(std::bit_cast<std::uint32_t>(f)); };
    out += indent + object.name() + " tag=" + object.tag() + " layer=" + std::to_string(object.layer()) +
           " active=" + std::to_string(object.activeSelf());
    for (float f : {t.localPosition().x, t.localPosition().y, t.localPosition().z, t.localRotation().x,
                    t.localRotation().y, t.localRotation().z, t.localRotation().w, t.localScale().x,
                    t.localScale().y, t.localScale().z})
        out += " " + bits(f);
    for (const auto& c : object.Components())
        out += " " + c->GetType().Name() + (c->enabled() ? "+" : "-");
    out += "\n";
    for (const engine::Transform* child : t.Children())
        Describe(*child->gameObject(), indent + " ", out);
}

class CookedLoadTest : public brisal::test::EngineTest {
protected:
    /// What `build` makes in a fresh engine with nothing loaded whose texts are read through
    /// `source`: the tree and the log lines.
    template <class Build>
    std::string Built(const engine::CookedSource& source, Build&& build) {
        MakeEngine({.dataPath = "data"});
        log_.Clear();
        DataDocument::AddCookedSource(&source); // over the engine's own
        std::string out;
        for (engine::GameObject* root : build())
            if (root)
                Describe(*root, "", out);
        DataDocument::RemoveCookedSource(&source);
        for (const auto& line : log_.Lines())
            out += "log: " + line.text + "\n";
        return out;
    }
    /// The same built from the cooked files (expecting some) and from the JSON alone.
    template <class Build>
    void ExpectSameBothWays(const std::string& what, Build&& build) {
        CountedCooked counted;
        const std::string cooked = Built(counted, build);
        EXPECT_GT(counted.found, 0) << what << " was built without its cooked files";
        const std::string parsed = Built(NothingCooked(), build);
        EXPECT_FALSE(cooked.empty()) << what;
        EXPECT_EQ(cooked, parsed) << what;
    }
};

// Each scene of the build list, and the persistent root, built from the cooked files and from
// the JSON alone: the same objects, poses, components and log lines.
TEST_F(CookedLoadTest, EveryShippedSceneBuildsAsFromItsJson) {
    MakeEngine({.dataPath = "data"});
    const int count = Eng().Scenes().Build().Count();
    ASSERT_GT(count, 0);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(Eng().Scenes().Build().PathAt(i));
    for (const std::string& path : paths)
        ExpectSameBothWays(path, [this, &path] {
            std::string text;
            const std::string file = DataFolder() + "/" + path;
            EXPECT_TRUE(engine::SceneLoader::ReadSceneText(file, text));
            bool readable = false;
            return engine::SceneLoader::BuildSceneText(text, file, Eng().Scenes().CreateScene("Cooked"), readable);
        });
    ExpectSameBothWays("the persistent root", [] {
        auto prefab = engine::Assets::Load<engine::Prefab>("DontDestroyOnLoad");
        return std::vector<engine::GameObject*>{prefab ? engine::SceneLoader::BuildPrefab(*prefab, nullptr)
                                                       : nullptr};
    });
}

class BrokenCookTest : public ::testing::Test {
protected:
    static constexpr const char* kText = R"({"name": "Gate", "kind": "Prefab", "n": [1, -2, 3.5, true, null]})";

    /// Writes `bytes` as the cooked file of kText and reads kText through the folder.
    std::shared_ptr<const DataDocument> ReadWith(const std::string& bytes) {
        const std::string file = folder_.Path().string() + "/" + CookedData::FileName(kText);
        EXPECT_TRUE(engine::Files::WriteAllText(file, bytes).ok());
        return engine::CookedFolder(folder_.Path().string()).Find(kText);
    }
    std::string Cooked() const { return CookedData::Cook(kText); }
    /// The cooked bytes with the 64-bit word `word` of the tape (after the 40-byte header) set.
    std::string WithWord(std::size_t word, std::uint64_t value) const {
        std::string bytes = Cooked();
        std::memcpy(bytes.data() + 40 + word * 8, &value, sizeof value);
        return bytes;
    }

    /// The words of the good cook, as its header gives them.
    std::size_t Words() const {
        std::uint64_t words = 0;
        std::memcpy(&words, Cooked().data() + 24, sizeof words);
        return static_cast<std::size_t>(words);
    }

    brisal::test::TempFolder folder_;
    engine::LogCapture log_;
};

TEST_F(BrokenCookTest, AFreshFileIsTakenAndATextWithoutOneIsNotLookedFor) {
    auto document = ReadWith(Cooked());
    ASSERT_TRUE(document);
    EXPECT_EQ(document->Root().ToJson(), nlohmann::json::parse(kText));
    EXPECT_FALSE(engine::CookedFolder(folder_.Path().string()).Find(R"({"kind": "Prefab"})"));
    EXPECT_TRUE(log_.Lines().empty()) << "a text without a cooked file is parsed without a word";
}

// Every fault is one error naming the file, and the text is then parsed: nothing is read past
// the file's end nor outside its words.
TEST_F(BrokenCookTest, ABrokenFileIsOneErrorNamingIt) {
    const std::string good = Cooked();
    const std::string otherText = CookedData::Cook(R"({"name": "Door", "kind": "Prefab", "n": [1, -2, 3.5, true, null]})");
    const std::uint64_t string = (std::uint64_t{'"'} << 56) | 0xFFFFFF; // far beyond the bytes
    const std::uint64_t close = std::uint64_t{'}'} << 56;
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "shorter than its header"},
        {"header cut", good.substr(0, 20), "shorter than its header"},
        {"words cut", good.substr(0, good.size() - 7), "its length is not the one its header gives"},
        {"bytes after its end", good + "x", "its length is not the one its header gives"},
        {"another version", "X" + good.substr(1), "not a cooked file of this version"},
        {"cooked from another text", otherText, "cooked from another text"},
        {"a string beyond the bytes", WithWord(2, string), "a string beyond the string bytes"},
        {"an early end", WithWord(3, close), "word 3"},
        {"an unknown word", WithWord(5, std::uint64_t{'?'} << 56), "an unknown word"},
        {"the root's end gone", WithWord(Words() - 1, 0), "the words do not end with the root's end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_.Clear();
        EXPECT_FALSE(ReadWith(c.bytes));
        EXPECT_EQ(brisal::test::Errors(log_, {CookedData::FileName(kText), c.why, "its JSON file is read instead"}), 1);
        EXPECT_EQ(log_.Lines().size(), 1u);
    }
}

// What stands in a cooked file's place but is no file is named as such, and the text is parsed.
TEST_F(BrokenCookTest, AFolderInACookedFilesPlaceIsOneErrorNamingIt) {
    const std::string file = folder_.Path().string() + "/" + CookedData::FileName(kText);
    ASSERT_TRUE(std::filesystem::create_directory(file));
    EXPECT_FALSE(engine::CookedFolder(folder_.Path().string()).Find(kText));
    EXPECT_EQ(brisal::test::Errors(log_, {CookedData::FileName(kText), "not a regular file",
                                          "its JSON file is read instead"}),
              1);
    EXPECT_EQ(log_.Lines().size(), 1u);
}

// The tape checks, word by word: each change of a good tape that simdjson would walk wrongly is
// refused (a string where a key is wanted, counts and ends that do not match).
TEST(CookedTapeTest, ATapeNotLeftByAParseIsRefused) {
    const auto parsed = DataDocument::Parse(R"({"a": [1, "b"], "c": {}})");
    ASSERT_TRUE(parsed);
    const std::string_view tape = parsed->Tape();
    const std::string_view strings = parsed->Strings();
    const std::size_t words = tape.size() / 8;
    auto read = [&](std::size_t word, std::uint64_t value, std::string& why) {
        auto copy = std::make_unique<std::uint64_t[]>(words);
        std::memcpy(copy.get(), tape.data(), tape.size());
        if (word < words)
            copy[word] = value;
        auto bytes = std::make_unique<std::uint8_t[]>(strings.size() + 1);
        std::memcpy(bytes.get(), strings.data(), strings.size());
        return DataDocument::FromTape(std::move(copy), words, std::move(bytes), strings.size(), why);
    };
    std::string why;
    ASSERT_TRUE(read(words, 0, why)) << why;
    auto word = [&](std::size_t i) {
        std::uint64_t w;
        std::memcpy(&w, tape.data() + i * 8, 8);
        return w;
    };
    // Words: r { "a" [ l 1 "b" ] "c" { } } r
    ASSERT_EQ(words, 13u);
    const struct {
        std::size_t at;
        std::uint64_t value;
        const char* why;
    } cases[] = {
        {8, std::uint64_t{'n'} << 56, "an object's key is not a string"}, // null for the key "c"
        {6, std::uint64_t{'?'} << 56, "an unknown word"},
        {1, word(1) + (std::uint64_t{1} << 32), "start and end do not match"}, // a count one too many
        {7, word(10), "a container's end without its start"},                 // "}" closing the array
        {4, std::uint64_t{'t'} << 56 | 1, "a constant with a payload"},
        {0, word(0) + 1, "the root does not span the words"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        why.clear();
        EXPECT_FALSE(read(c.at, c.value, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

} // namespace

namespace {

// Words of a good tape changed at random (the same draws each run): each change is refused with a
// reason or leaves a document whose every value can be walked.
TEST(CookedTapeTest, ChangedWordsAreRefusedOrWalkWhole) {
    const auto parsed =
        DataDocument::Parse(R"({"name": "Gate", "list": [1, -2, 3.5, true, false, null, {"a": "b"}], "o": {}})");
    ASSERT_TRUE(parsed);
    const std::string_view tape = parsed->Tape();
    const std::string_view strings = parsed->Strings();
    const std::size_t words = tape.size() / 8;
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    const char kinds[] = {'"', '{', '}', '[', ']', 'l', 'u', 'd', 't', 'f', 'n', 'r'};
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        auto copy = std::make_unique<std::uint64_t[]>(words);
        std::memcpy(copy.get(), tape.data(), tape.size());
        const std::uint64_t draw = next();
        // A word of a kind a parse writes, with a payload near the tape's or the strings' sizes.
        const std::uint64_t kind = static_cast<unsigned char>(kinds[draw % sizeof kinds]);
        copy[(draw >> 8) % words] = (kind << 56) | ((draw >> 16) % (2 * (words + strings.size())));
        auto bytes = std::make_unique<std::uint8_t[]>(strings.size());
        std::memcpy(bytes.get(), strings.data(), strings.size());
        std::string why;
        const auto document = DataDocument::FromTape(std::move(copy), words, std::move(bytes), strings.size(), why);
        if (!document) {
            EXPECT_FALSE(why.empty());
            ++refused;
            continue;
        }
        EXPECT_FALSE(document->Root().ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).empty());
    }
    EXPECT_GT(refused, 0);
}

} // namespace

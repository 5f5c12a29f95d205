// The store text: its file format, saves, loads and their defaults, escaping.

#include "core/save/Serializer.h"
#include "tests/core/save/SaveStoreFixture.h"
#include "tests/core/save/SaveTextReference.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace brisal::test {
namespace {

// Pins down the store text: "Init%1#", one line-end piece, then "key%value#" entries. Tests of the
// file open stores on a FakeFileSystem and call SaveBufferTimerElapsed by hand to force a write;
// tests of loads and text use a NullPlatformSerializer and look only at memory. Expected results
// are literal texts, or those of ReferenceSaveText, which is given the same saves. The vector
// below is what a load gives for an absent or refused value, yet it can also be saved as a real
// one, so equality with it does not tell the two apart.
const engine::Vector3 kNoLocation(-9999, -9999, -9999);

// Only the value types the file has a form for can be saved; anything else must be converted on
// purpose, and a literal is text, not a bool.
template <class T>
concept Saveable = requires(T value) {
    // Only checked for whether it compiles; the call is never run, so no store is opened here.
    Serializer::OnSave("key", value);
};
static_assert(Saveable<int> && Saveable<float> && Saveable<bool> && Saveable<engine::Vector3> &&
              Saveable<const char*> && Saveable<std::string> && Saveable<std::string_view>);
// double, long and unsigned convert to int, and nullptr to const char*, without a cast. This stops
// a changed overload set from letting them through silently, with a narrowed number or a null
// text.
static_assert(!Saveable<double> && !Saveable<long> && !Saveable<unsigned> && !Saveable<SaveFileType> &&
              !Saveable<std::nullptr_t>);

// Members are destroyed in reverse order, so files_ outlives reset_, and a store held by a test
// body is gone before either of them.
class SaveStoreFormat : public ::testing::Test {
protected:
    FakeFileSystem files_;
    SaveStoreReset reset_;
    engine::LogCapture log_;
};

TEST_F(SaveStoreFormat, FirstStartThenTwoSavesWritesTheKnownFile) {
    auto game = OpenStore(files_, SaveFileType::GAME);
    auto settings = OpenStore(files_, SaveFileType::SETTINGS);

    EXPECT_TRUE(files_.DirectoryExists(kSaveRoot / "Serializer"));
    EXPECT_TRUE(files_.DirectoryExists(kSaveRoot / "SerializerSystem"));
    // Opening alone writes the first file; no save or tick has happened yet.
    for (SaveFileType type : {SaveFileType::GAME, SaveFileType::SETTINGS})
        EXPECT_EQ(files_.Text(ProfileOf(type)), "Init%1#\n");
    EXPECT_EQ(game->SerializedText(), "Init%1#\n");
    EXPECT_EQ(settings->SerializedText(), "Init%1#\n");
    EXPECT_FALSE(game->NeedsFileUpdate());

    game->OnSave("CurrentGameState", 3);
    game->OnSave("PlayerLocation", kNoLocation);
    EXPECT_EQ(game->OnLoadInt("CurrentGameState"), 3); // seen before any write
    game->SaveBufferTimerElapsed();

    // The line end that closed the first file is now a piece of its own between two '#', and the
    // write adds a fresh one at the end.
    EXPECT_EQ(files_.Text(ProfileOf(SaveFileType::GAME)),
              "Init%1#\n#CurrentGameState%3#PlayerLocation%-9999+-9999+-9999#\n");
    EXPECT_EQ(files_.Text(ProfileOf(SaveFileType::SETTINGS)), "Init%1#\n");
    // Eight bytes are the seven of "Init%1#" and its line end.
    EXPECT_TRUE(log_.Contains("[IOSSerializer] Read 8 bytes from /saves/Serializer/Profile.\nInit%1#\n"));
}

TEST_F(SaveStoreFormat, ASaveReplacesItsEntryInPlaceAndANewKeyGoesLast) {
    auto store = OpenStore(files_);
    store->OnSave("A", 1);
    store->OnSave("B", 2);
    store->OnSave("A", 7);
    // The text in memory has no final line end; that is added only when the file is written.
    EXPECT_EQ(store->SerializedText(), "Init%1#\n#A%7#B%2#");
    store->DeleteKey("B");
    // Deleting empties the value but keeps the entry and its place, so loads below must treat an
    // empty value as they do an absent key.
    EXPECT_EQ(store->SerializedText(), "Init%1#\n#A%7#B%#");
    EXPECT_FALSE(store->OnLoadBool("B"));
    EXPECT_EQ(store->OnLoadString("B"), "");
    EXPECT_EQ(store->OnLoadVector3("B"), kNoLocation);
}

TEST_F(SaveStoreFormat, TheLineEndPieceIsKeptOnceAcrossRuns) {
    for (int run = 1; run <= 3; ++run) {
        auto store = OpenStore(files_);
        // Runs 1, 2 and 3 save A, B and C. Each run reads a file ending in a line end and writes
        // one again, so without trimming on read the text would gain a piece per run.
        store->OnSave(std::string(1, static_cast<char>('A' + run - 1)), run);
        store->SaveBufferTimerElapsed();
    }
    EXPECT_EQ(files_.Text(ProfileOf(SaveFileType::GAME)), "Init%1#\n#A%1#B%2#C%3#\n");
    auto store = OpenStore(files_);
    EXPECT_EQ(store->OnLoadInt("A"), 1);
    EXPECT_EQ(store->OnLoadInt("C"), 3);
    EXPECT_EQ(store->OnLoadString("\n"), ""); // the line-end piece is no entry
}

// Files that earlier versions wrote, one line-end piece for every run, read as before and go back
// to the disk with one.
TEST_F(SaveStoreFormat, AFileWithManyLineEndPiecesReadsAsBeforeAndIsWrittenWithOne) {
    // Split at '#', this holds five line-end pieces: one each after Init, A, B and C, the one
    // after B being "\r\n", and a last one at the end. Only the first survives.
    files_.Put(ProfileOf(SaveFileType::GAME), "Init%1#\n#A%1#\n#B%2#\r\n#C%3#\n#\n");
    auto store = OpenStore(files_);
    EXPECT_EQ(store->OnLoadInt("A"), 1);
    EXPECT_EQ(store->OnLoadInt("B"), 2);
    EXPECT_EQ(store->OnLoadInt("C"), 3);
    store->OnSave("B", 5);
    store->SaveBufferTimerElapsed();
    EXPECT_EQ(files_.Text(ProfileOf(SaveFileType::GAME)), "Init%1#\n#A%1#B%5#C%3#\n");
}

TEST(SaveStoreText, OneLineEndPieceIsKeptFromAReadText) {
    const std::pair<const char*, const char*> cases[] = {
        {"Init%1#\n", "Init%1#\n"}, // a first start: the line end becomes the piece at the first save
        {"Init%1#\n#A%1#\n", "Init%1#\n#A%1#"},
        {"Init%1#\n#A%1#\n#\n#B%2#\n", "Init%1#\n#A%1#B%2#"},
        {"Init%1#A%1#", "Init%1#A%1#"},
        {"Init%1#\n#A%1", "Init%1#\n#A%1"}, // a piece that is no line end stays
        {"", ""},
    };
    // The piece kept is the first, whose place after Init stays fixed; later ones go, and the
    // entries around them close up.
    for (auto [read, kept] : cases)
        EXPECT_EQ(SaveText::WithOneLineEndPiece(read), kept) << "'" << read << "'";
}

TEST_F(SaveStoreFormat, AnEmptyKeyIsRefusedWithAnError) {
    auto store = OpenStore(files_);
    store->OnSave("", 5);
    EXPECT_EQ(store->SerializedText(), "Init%1#\n");
    // A refused save must not schedule a write either.
    EXPECT_FALSE(store->NeedsFileUpdate());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "the key is empty"), 1);
}

// --- loads ------------------------------------------------------------------------------------------

struct LoadCase {
    // Differs from an empty string, which is saved as an entry with no value.
    std::optional<std::string> stored; // nullopt: the key is absent
    int asInt;
    float asFloat;
    bool asBool;
};

TEST(SaveStoreLoads, ValuesAndTheirDefaults) {
    SaveStoreReset reset;
    const LoadCase cases[] = {
        {std::nullopt, 0, 0, false},
        {"", 0, 0, false}, // a deleted key
        {"3", 3, 3, false},
        {"1", 1, 1, true},
        {"2", 2, 2, false},
        {"-7", -7, -7, false},
        {" 1 ", 1, 1, true},
        {"01", 1, 1, true},
        {"1.0", 0, 1, false}, // bool only for the integer 1
        {"3.5", 0, 3.5f, false},
        {"-2.5E-3", 0, -0.0025f, false},
        {"1e3", 0, 1000, false},
        {"1E+10", 0, 1e10f, false},
        {"99999999999", 0, 99999999999.0f, false}, // beyond an int
        {"abc", 0, 0, false},
        {"0x10", 0, 0, false},
        {"NaN", 0, 0, false}, // no value that is not finite
        {"-Infinity", 0, 0, false},
        {"1e999", 0, 0, false},
        {"3.5e38", 0, 0, false}, // beyond a float
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.stored ? "'" + *c.stored + "'" : std::string("absent"));
        auto store = SerializerAPI::Create(SaveFileType::GAME, std::make_unique<NullPlatformSerializer>());
        // The other entry makes the absent case a failed search in a filled store, not a look into
        // an empty one.
        store->InitializeSaveCache("Init%1#Other%9#");
        if (c.stored)
            store->OnSave("K", *c.stored);
        // Each load parses the same text by its own rule: "1.0" is the float 1 but no integer, so
        // it gives int 0 and false, while "01" parses as the integer 1 and gives true.
        EXPECT_EQ(store->OnLoadInt("K"), c.asInt);
        EXPECT_FLOAT_EQ(store->OnLoadFloat("K"), c.asFloat);
        EXPECT_EQ(store->OnLoadBool("K"), c.asBool);
        // The text comes back unchanged, even where the number loads refuse it.
        EXPECT_EQ(store->OnLoadString("K"), c.stored.value_or(""));
        EXPECT_EQ(store->OnLoadVector3("K"), kNoLocation);
    }
}

TEST(SaveStoreLoads, VectorsAndTheirDefault) {
    SaveStoreReset reset;
    struct VectorCase {
        std::optional<std::string> stored;
        engine::Vector3 expected;
    };
    // Each component may reach 1e9 in size and no further, and one bad component refuses the whole
    // vector. In "1E+08+-2.5+0" the '+' after E belongs to the exponent, leaving three parts;
    // "1E+10+-2.5+0" splits just as well but fails on the bound.
    const VectorCase cases[] = {
        {std::nullopt, kNoLocation},
        {"", kNoLocation},
        {"1+2+3", {1, 2, 3}},
        {"-9999+-9999+-9999", kNoLocation},
        {"0.5+-1.25+1E-05", {0.5f, -1.25f, 1e-5f}},
        {"1E+08+-2.5+0", {1e8f, -2.5f, 0}}, // the exponent's sign is no separator
        {"1e9+-1e9+0", {1e9f, -1e9f, 0}},
        {"1e30+0+0", kNoLocation}, // no place a level has, nor one the physics world can hold
        {"0+1e36+0", kNoLocation},
        {"0+-1e36+0", kNoLocation},
        {"0+1e37+0", kNoLocation},
        {"1e37+0+0", kNoLocation},
        {"1.2e38+0+0", kNoLocation},
        {"3.4e38+0+0", kNoLocation},
        {"3e38+3e38+3e38", kNoLocation},
        {"1E+10+-2.5+0", kNoLocation},
        {"nan+nan+nan", kNoLocation},
        {"1e999+0+0", kNoLocation},
        {"0+-Infinity+0", kNoLocation},
        {"inf+0+0", kNoLocation},
        {"1+2", kNoLocation},
        {"1+2+3+4", kNoLocation},
        {"a+b+c", kNoLocation},
    };
    for (const VectorCase& c : cases) {
        SCOPED_TRACE(c.stored ? "'" + *c.stored + "'" : std::string("absent"));
        auto store = SerializerAPI::Create(SaveFileType::GAME, std::make_unique<NullPlatformSerializer>());
        if (c.stored)
            store->OnSave("V", *c.stored);
        EXPECT_EQ(store->OnLoadVector3("V"), c.expected);
    }
}

TEST(SaveStoreLoads, TypedSavesReadBackAndKeepTheirTextForm) {
    SaveStoreReset reset;
    auto store = SerializerAPI::Create(SaveFileType::GAME, std::make_unique<NullPlatformSerializer>());
    store->OnSave("i", -12);
    store->OnSave("f", 0.1f);
    store->OnSave("big", 1e10f);
    store->OnSave("t", true);
    store->OnSave("n", false);
    store->OnSave("v", engine::Vector3(1.5f, -0.0f, 12345678.0f));
    store->OnSave("s", "text");
    // The text started empty, so it opens with '#' and has no Init entry. Large floats may take an
    // exponent, as 1E+10 does, while 12345678 is written out in full, and negative zero keeps its
    // sign.
    EXPECT_EQ(store->SerializedText(), "#i%-12#f%0.1#big%1E+10#t%1#n%0#v%1.5+-0+12345678#s%text#");
    EXPECT_EQ(store->OnLoadInt("i"), -12);
    // Compared exactly, not nearly: the short text "0.1" must parse back to the very same float.
    EXPECT_EQ(store->OnLoadFloat("f"), 0.1f);
    EXPECT_EQ(store->OnLoadFloat("big"), 1e10f);
    EXPECT_TRUE(store->OnLoadBool("t"));
    EXPECT_FALSE(store->OnLoadBool("n"));
    // Zero is expected where -0 was saved, since the two compare equal as floats.
    EXPECT_EQ(store->OnLoadVector3("v"), engine::Vector3(1.5f, 0.0f, 12345678.0f));
}

TEST(SaveStoreLoads, AMalformedValueIsReportedOncePerKey) {
    SaveStoreReset reset;
    engine::LogCapture log;
    auto store = SerializerAPI::Create(SaveFileType::SETTINGS, std::make_unique<NullPlatformSerializer>());
    store->OnSave("masterVolume", "loud");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(store->OnLoadInt("masterVolume"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "SETTINGS: the value 'loud' of key 'masterVolume' is not an integer"),
              1);
    // A new save makes the key reportable again, so the second bad value brings the count to two,
    // although the three loads before it logged only once.
    store->OnSave("masterVolume", "still loud");
    EXPECT_EQ(store->OnLoadInt("masterVolume"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "of key 'masterVolume'"), 2);
}

// --- escaping ---------------------------------------------------------------------------------------

TEST_F(SaveStoreFormat, KeysAndValuesWithTheMarksRoundTripThroughTheFile) {
    const std::string key = "Meadows_Gate#2%_(1.0, 0.0, 2.0)";
    // The value already contains texts that look like escapes. They must come back as typed, not
    // turned into '&' and '#'.
    const std::string value = "50% & more #1 &amp; &num;";
    {
        // The inner scope ends this store, so the loads after it can draw only on the file.
        auto store = OpenStore(files_);
        store->OnSave(key, value);
        store->OnSave("After", 1);
        EXPECT_EQ(store->OnLoadString(key), value);
        store->SaveBufferTimerElapsed();
    }
    // '&' has to be escaped along with the marks: "&num;" is stored as "&amp;num;", and one pass
    // of unescaping gives "&num;" again. Left alone, it would read back as '#'.
    EXPECT_EQ(files_.Text(ProfileOf(SaveFileType::GAME)),
              "Init%1#\n#Meadows_Gate&num;2&percnt;_(1.0, 0.0, 2.0)%50&percnt; &amp; more &num;1 &amp;amp; "
              "&amp;num;#"
              "After%1#\n");
    auto store = OpenStore(files_);
    EXPECT_EQ(store->OnLoadString(key), value);
    EXPECT_EQ(store->OnLoadInt("After"), 1);
    store->OnSave(key, "again");
    EXPECT_EQ(store->OnLoadString(key), "again");
    // Splitting at '#' gives five pieces: Init, the line end, this key, After and the empty rest
    // behind the last '#'. An appended duplicate would make six.
    EXPECT_EQ(store->AllSaves().size(), 5u); // replaced in place, not appended
}

TEST_F(SaveStoreFormat, AFileWithoutEscapesReadsAndStaysAsItWas) {
    // Holds a bare '&' in values and in a key, and "&c;", which is no escape the store writes; all
    // must be read literally.
    const std::string old = "Init%1#\n#Name%Tom & Jerry#Odd%a&b&c;#Gate&1%1#";
    files_.Put(ProfileOf(SaveFileType::GAME), old + "\n");
    auto store = OpenStore(files_);
    EXPECT_EQ(store->OnLoadString("Name"), "Tom & Jerry");
    EXPECT_EQ(store->OnLoadString("Odd"), "a&b&c;");
    EXPECT_TRUE(store->OnLoadBool("Gate&1"));
    store->OnSave("New", 2);
    store->SaveBufferTimerElapsed();
    // Entries that were not saved again keep their bytes; a write does not escape the whole text
    // anew.
    EXPECT_EQ(files_.Text(ProfileOf(SaveFileType::GAME)), old + "New%2#\n");
    store->OnSave("Gate&1", false); // an old key with '&' is still found and replaced
    // The nine characters cut off are "Gate&1%1#". The old spelling is found by its plain key and
    // replaced in place by the escaped one, before New.
    EXPECT_EQ(store->SerializedText(), old.substr(0, old.size() - 9) + "Gate&amp;1%0#New%2#");
}

// --- the index against the plain algorithm on hand-made texts ----------------------------------------

TEST(SaveStoreText, TheIndexedSaveMatchesTheWholeTextRebuild) {
    SaveStoreReset reset;
    // Covers what a split can trip over: empty pieces, repeated keys, pieces without '%', values
    // with a second '%', and texts with no closing '#'.
    const char* starts[] = {
        "",           "Init%1#",
        "Init%1#\n",  "#",
        "##",         "A%1##B%2###C%3####",
        "#A%1#",      "A%1",
        "A%1#A%2#A",  "A#B%x#%orphan#\n#\r\n",
        "A%1%2#B%%#",
    };
    // A is saved twice, the second time with all three marks, so an entry made by an earlier save
    // is replaced by a longer, escaped one. B gets an empty value.
    const std::pair<const char*, const char*> saves[] = {
        {"A", "9"}, {"B", ""}, {"C", "c"}, {"A", "#%&"}, {"D", "4"}};
    for (const char* start : starts) {
        SCOPED_TRACE(std::string("start '") + start + "'");
        ReferenceSaveText reference{start};
        auto store = SerializerAPI::Create(SaveFileType::GAME, std::make_unique<NullPlatformSerializer>());
        store->InitializeSaveCache(start);
        for (auto [key, value] : saves) {
            reference.Save(key, value);
            store->OnSave(key, value);
            // Compared after each save, and stopping at the first difference, because every later
            // text builds on this one. The probes then check the lookups too, with "\n" standing
            // for a piece that is no entry.
            ASSERT_EQ(store->SerializedText(), reference.text) << "after saving " << key;
            for (const char* probe : {"A", "B", "C", "D", "\n"})
                EXPECT_EQ(store->OnLoadString(probe), reference.Find(probe).value_or("")) << probe;
        }
    }
}

} // namespace
} // namespace brisal::test

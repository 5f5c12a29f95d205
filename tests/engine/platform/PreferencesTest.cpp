/*
 * Checks a store of named ints, floats and strings that lives in memory and is kept in one JSON
 * file. The first use after a reset loads the file, setters and deletions change memory alone, and
 * Save writes it out. Tests therefore call Restart between writing and reading whenever the file
 * itself is in question. The store and the platform settings it takes its path from are static, so
 * the fixture resets both around each test. Damaged or odd files are judged by the errors and
 * warnings a log capture counts.
 */
#include "engine/platform/Preferences.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace engine {
namespace {

using brisal::test::TempFolder;

// Gives each test a folder of its own and an empty store. The "data" subfolder is not created, so
// a test that writes the file by hand must create it first, while Save does so itself.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because this reset also drops the persistent data path, which would undo the
        // next line and send the tests to the user's real preferences.
        Platform::ResetForTests();
        Platform::SetPersistentDataPath((folder / "data").string());
        Preferences::ResetForTests();
    }
    void TearDown() override {
        Preferences::ResetForTests();
        Platform::ResetForTests();
    }
    // Forgets what is in memory so the next read comes from the file.
    static void Restart() { Preferences::ResetForTests(); }

    TempFolder folder;
};

TEST_F(PreferencesTest, ValuesSurviveSaveAndLoad) {
    EXPECT_EQ(Preferences::FilePath(), folder / "data" / "prefs.json");
    Preferences::SetInt("Quality", 3);
    // The smallest int is written as a difference because 2147483648 does not fit an int and its
    // negation would have a wider type.
    Preferences::SetInt("Negative", -2147483647 - 1);
    Preferences::SetFloat("MusicVolume", 0.1f);
    // The literal is split because a hex escape takes in every hex digit after it, and the "a" of
    // "ais" would become part of \xA7.
    Preferences::SetString("Language", "Fran\xC3\xA7"
                                       "ais");
    ASSERT_TRUE(Preferences::Save().ok()); // creates the missing folder
    // Nothing may stay behind under the temporary name once a save has succeeded.
    EXPECT_FALSE(Files::Exists(folder / "data" / "prefs.json.tmp"));

    Restart();
    EXPECT_EQ(Preferences::GetInt("Quality"), 3);
    EXPECT_EQ(Preferences::GetInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(Preferences::GetFloat("MusicVolume"), 0.1f);
    EXPECT_EQ(Preferences::GetString("Language"), "Fran\xC3\xA7"
                                                  "ais");

    // The file is plain JSON a person can read and edit.
    auto document = nlohmann::json::parse(Files::ReadAllText(Preferences::FilePath()).value());
    EXPECT_EQ(document["Quality"], 3);
    // The float must be written in its short form; widened to a double, 0.1f would read
    // 0.10000000149011612.
    EXPECT_EQ(document["MusicVolume"].dump(), "0.1");
}

TEST_F(PreferencesTest, GettersGiveTheirDefaultsForMissingKeysAndOtherTypes) {
    EXPECT_EQ(Preferences::GetInt("absent"), 0);
    EXPECT_EQ(Preferences::GetInt("absent", 7), 7);
    EXPECT_EQ(Preferences::GetFloat("absent", 0.5f), 0.5f);
    EXPECT_EQ(Preferences::GetString("absent", "none"), "none");

    Preferences::SetString("Name", "Reya");
    EXPECT_EQ(Preferences::GetInt("Name", 4), 4);
    EXPECT_EQ(Preferences::GetFloat("Name", 1.5f), 1.5f);
    Preferences::SetFloat("Volume", 0.75f);
    // A float is not cut down to an int: 0.75 gives the default -1, not 0.
    EXPECT_EQ(Preferences::GetInt("Volume", -1), -1);
    EXPECT_EQ(Preferences::GetString("Volume", "x"), "x");
    Preferences::SetInt("Whole", 2);
    EXPECT_EQ(Preferences::GetFloat("Whole"), 2.0f) << "an int reads as a float";

    // Setting another type replaces the value.
    Preferences::SetInt("Name", 9);
    // A key has one value whatever its type, so after SetInt the former text is gone and GetString
    // falls back to its default.
    EXPECT_EQ(Preferences::GetInt("Name"), 9);
    EXPECT_EQ(Preferences::GetString("Name", "gone"), "gone");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
    Preferences::SetInt("A", 1);
    Preferences::SetString("B", "b");
    EXPECT_TRUE(Preferences::HasKey("A"));
    Preferences::DeleteKey("A");
    // Deleting a key that does not exist must do nothing.
    Preferences::DeleteKey("never there");
    EXPECT_FALSE(Preferences::HasKey("A"));
    EXPECT_TRUE(Preferences::HasKey("B"));
    ASSERT_TRUE(Preferences::Save().ok());

    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("B"));
    // Drops the emptied memory without saving, so the next read finds the file as the earlier Save
    // left it, with B in it.
    Restart();
    EXPECT_TRUE(Preferences::HasKey("B")) << "DeleteAll reaches the file only through Save";
    Preferences::DeleteAll();
    ASSERT_TRUE(Preferences::Save().ok());
    Restart();
    EXPECT_FALSE(Preferences::HasKey("B"));
}

TEST_F(PreferencesTest, SavingBeforeAnyReadKeepsWhatTheFileHad) {
    Preferences::SetInt("Kept", 5);
    ASSERT_TRUE(Preferences::Save().ok());
    Restart();
    // Save runs here with nothing loaded yet. It has to read the file first, or it would write an
    // empty store over Kept.
    ASSERT_TRUE(Preferences::Save().ok());
    Restart();
    EXPECT_EQ(Preferences::GetInt("Kept"), 5);
}

TEST_F(PreferencesTest, ABrokenFileIsMovedAsideWithOneError) {
    auto path = Preferences::FilePath();
    auto broken = folder / "data" / "prefs.json.broken";
    ASSERT_TRUE(Files::CreateDirectory(path.parent_path()).ok());
    // The first text is JSON cut short; the second is valid JSON but an array, which has no keys
    // to read.
    for (const char* content : {"{\"Quality\": 3,", "[1, 2, 3]"}) {
        ASSERT_TRUE(Files::WriteAllText(path, content).ok());
        Restart();
        // Made anew in each round, so the counts start from zero.
        LogCapture log;
        // This first use after Restart triggers the load, which logs the error and moves the file.
        EXPECT_FALSE(Preferences::HasKey("Quality"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << content;
        EXPECT_EQ(log.Count(LogLevel::Error, path.string()), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, broken.string()), 1);
        EXPECT_FALSE(Files::Exists(path));
        // In the second round a .broken file from the first is already there, so the move must
        // replace it.
        EXPECT_EQ(Files::ReadAllText(broken).value(), content) << "the broken file is kept for a look";
    }
    Preferences::SetInt("Quality", 1);
    ASSERT_TRUE(Preferences::Save().ok());
    Restart();
    EXPECT_EQ(Preferences::GetInt("Quality"), 1);
}

// A device that never ends (it was read until memory ran out) or a pipe with no writer (the read
// waited for ever) in place of the file: one error, no preferences, and the next save replaces it.
TEST_F(PreferencesTest, AFileThatIsNoRegularFileIsOneErrorAndTheNextSaveReplacesIt) {
    auto path = Preferences::FilePath();
    ASSERT_TRUE(Files::CreateDirectory(path.parent_path()).ok());
    for (bool device : {true, false}) {
        SCOPED_TRACE(device ? "device" : "pipe");
        // Clears the regular file that the first round's Save left, since mkfifo fails on a name
        // already in use.
        std::filesystem::remove(path);
        if (device)
            std::filesystem::create_symlink("/dev/zero", path);
        else
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        Restart();
        LogCapture log;
        EXPECT_FALSE(Preferences::HasKey("Quality"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "it is not a regular file"), 1);
        Preferences::SetInt("Quality", 2);
        ASSERT_TRUE(Preferences::Save().ok());
        Restart();
        // Reading 2 back proves the link itself was replaced; a save written through it would have
        // vanished into the device.
        EXPECT_EQ(Preferences::GetInt("Quality"), 2);
    }
}

// Whatever stands at the save's temporary name goes first: a pipe there held the save (and the
// game) for good, and a link there was written through to its target.
TEST_F(PreferencesTest, TheTemporaryNameIsMadeAfreshWhateverStandsThere) {
    auto path = Preferences::FilePath();
    ASSERT_TRUE(Files::CreateDirectory(path.parent_path()).ok());
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    const std::filesystem::path target = path.parent_path() / "target.txt";
    for (bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "link");
        std::ofstream(target) << "kept";
        // Does nothing when the name is free, and on a link removes the link and not its target.
        std::filesystem::remove(temporary);
        if (pipe)
            ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink(target, temporary);
        // A different number in each round, so the second cannot pass on the file the first one
        // saved.
        Preferences::SetInt("Quality", pipe ? 3 : 4);
        ASSERT_TRUE(Preferences::Save().ok());
        Restart();
        EXPECT_EQ(Preferences::GetInt("Quality"), pipe ? 3 : 4);
        EXPECT_EQ(std::filesystem::file_size(target), 4u) << "the link's target is untouched";
    }
}

TEST_F(PreferencesTest, UnsupportedEntriesAreSkippedWithAWarning) {
    auto path = Preferences::FilePath();
    ASSERT_TRUE(Files::CreateDirectory(path.parent_path()).ok());
    ASSERT_TRUE(
        Files::WriteAllText(path, R"({"Good": 2, "List": [1], "Huge": 99999999999, "Off": null})").ok());
    LogCapture log;
    EXPECT_EQ(Preferences::GetInt("Good"), 2);
    EXPECT_FALSE(Preferences::HasKey("List"));
    EXPECT_FALSE(Preferences::HasKey("Huge"));
    EXPECT_FALSE(Preferences::HasKey("Off"));
    // One warning for each skipped entry: List is an array, Huge is above the largest int,
    // 2147483647, and Off is null. Good is still read, so one bad entry does not cost the others.
    EXPECT_EQ(log.Count(LogLevel::Warning, path.string()), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PreferencesTest, NumbersBeyondRangeAreOneErrorOrTheKeysDefault) {
    auto path = Preferences::FilePath();
    auto broken = folder / "data" / "prefs.json.broken";
    ASSERT_TRUE(Files::CreateDirectory(path.parent_path()).ok());
    // Beyond a double, the whole file cannot be read: one error naming it, and no preferences.
    const std::string contents[] = {R"({"Quality": 3, "Volume": 1e999})", R"({"Volume": -1e999})",
                                    "{\"Name\": \"" + std::string(100000, 'x')};
    for (const std::string& content : contents) {
        ASSERT_TRUE(Files::WriteAllText(path, content).ok());
        Restart();
        LogCapture log;
        EXPECT_FALSE(Preferences::HasKey("Quality"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << content.substr(0, 40);
        EXPECT_EQ(log.Count(LogLevel::Error, path.string()), 1);
        // An ASSERT, because the next line indexes the first entry and needs it to exist.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_LT(log.Lines()[0].text.size(), 600u) << "the broken text is not copied into the log";
        std::filesystem::remove(broken);
    }
    // Beyond a float only that key is lost; other types are the getter's default.
    ASSERT_TRUE(Files::WriteAllText(path, R"({"Big": 1e300, "Small": -1e300, "Tiny": 1e-300, "Ok": 0.5,
        "Name": "text", "Deep": [[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]],
        "Unsigned": 18446744073709551615})")
                    .ok());
    Restart();
    LogCapture log;
    EXPECT_FALSE(Preferences::HasKey("Big"));
    EXPECT_FALSE(Preferences::HasKey("Small"));
    // The default 7 tells a lost key from one read as zero; for Tiny, just below, 0 instead of 7
    // shows that the key was kept.
    EXPECT_EQ(Preferences::GetFloat("Big", 7), 7);
    EXPECT_EQ(Preferences::GetFloat("Tiny", 7), 0) << "too small for a float is zero, not out of range";
    EXPECT_EQ(Preferences::GetFloat("Ok"), 0.5f);
    EXPECT_EQ(Preferences::GetInt("Ok", 4), 4);
    EXPECT_EQ(Preferences::GetInt("Name", 4), 4);
    EXPECT_EQ(Preferences::GetFloat("Name", 4), 4);
    EXPECT_EQ(Preferences::GetString("Ok", "d"), "d");
    EXPECT_FALSE(Preferences::HasKey("Unsigned"));
    // The four are Big and Small, beyond the float limit of about 3.4e38, Deep, which is an array,
    // and Unsigned, which is 2^64 - 1 and fits no int. Asking for a value with the wrong getter,
    // as with Ok and Name, adds no warning.
    EXPECT_EQ(log.Count(LogLevel::Warning, path.string()), 4);
    EXPECT_EQ(log.Count(LogLevel::Warning, "an array"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PreferencesTest, TextThatIsNotUtf8StillSaves) {
    Preferences::SetString("Name", "caf\xE9");
    Preferences::SetInt("Quality", 2);
    LogCapture log;
    ASSERT_TRUE(Preferences::Save().ok());
    Restart();
    EXPECT_EQ(Preferences::GetInt("Quality"), 2);
    // The lone byte E9 is not valid UTF-8 and comes back as EF BF BD, the replacement character
    // U+FFFD. By default the JSON library throws on such text, which would lose Quality along with
    // the name.
    EXPECT_EQ(Preferences::GetString("Name"), "caf\xEF\xBF\xBD");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PreferencesTest, AMissingFileMeansNoPreferencesAndNoError) {
    LogCapture log;
    EXPECT_FALSE(Preferences::HasKey("Quality"));
    // An explicit load must be as quiet about the missing file as the one HasKey has just set off.
    Preferences::Load();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

} // namespace
} // namespace engine

// The game-services stand-in: log-in and achievement answers arrive a frame later, as configured,
// and every request is recorded.

#include "engine/services/GameServicesClient.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace engine;

namespace {

// Sends log-in and progress requests to the game-services client and checks the answers its
// callbacks collect. A test sets the wanted result, makes the request, advances with Frames and
// only then reads the answer, since nothing is answered inside the call itself. The client is
// fetched through Current at each use, so no reference is held across a MakeEngine call that
// starts a new engine.
class GameServicesTest : public brisal::test::EngineTest {
protected:
    GameServicesClient& Client() { return GameServicesClient::Current(); }
};

TEST_F(GameServicesTest, LogInAnswersAtTheNextFrameWithTheConfiguredResult) {
    for (bool result : {true, false}) {
        MakeEngine({});
        Client().SetLoginResult(result);
        std::vector<bool> answers;
        Client().Authenticate([&](bool ok) { answers.push_back(ok); });
        EXPECT_TRUE(answers.empty()) << "the service answers asynchronously";
        Frames(1);
        EXPECT_EQ(answers, std::vector<bool>{result});
        EXPECT_EQ(Client().isAuthenticated(), result);
        // One in both passes: the engine made for the second result starts its request count from
        // zero.
        EXPECT_EQ(Client().loginRequests(), 1);
        Frames(3);
        EXPECT_EQ(answers.size(), 1u) << "one answer per request";
    }
}

TEST_F(GameServicesTest, AchievementsAreFoundByNameAndReportsAreAnsweredAndRecorded) {
    Client().SetAchievements({"Beach_Caves", "All_Caves"});
    std::vector<std::pair<bool, std::string>> answers;
    auto done = [&](bool ok, const std::string& message) { answers.emplace_back(ok, message); };

    Client().ReportProgress("Beach_Caves", 100, done); // before log-in
    // A null callback is accepted. The report sent just before is still refused, although the
    // log-in completes in the same frame.
    Client().Authenticate(nullptr);
    Frames(1);
    ASSERT_NE(Client().FindAchievement("Beach_Caves"), nullptr);
    EXPECT_EQ(Client().FindAchievement("Hills_Caves"), nullptr);
    Client().ReportProgress("Beach_Caves", 100, done);
    Client().ReportProgress("Hills_Caves", 100, done);
    // Set while two reports wait for their answers. The Beach_Caves report still succeeds below,
    // so the submit result is fixed when a report is made, not when it is answered.
    Client().SetSubmitResult(false, "service busy");
    Client().ReportProgress("All_Caves", 100, done);
    Frames(1);

    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0], std::make_pair(false, std::string("not logged in")));
    EXPECT_TRUE(answers[1].first);
    EXPECT_FALSE(answers[2].first);
    EXPECT_NE(answers[2].second.find("unknown achievement"), std::string::npos);
    EXPECT_EQ(answers[3], std::make_pair(false, std::string("service busy")));
    EXPECT_TRUE(Client().FindAchievement("Beach_Caves")->completed());
    EXPECT_FALSE(Client().FindAchievement("All_Caves")->completed());

    // Refused reports are recorded too, so the indexes match those of the answers: 0 is the report
    // made before log-in.
    const auto& asked = Client().submissions();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[1].id, "Beach_Caves");
    EXPECT_TRUE(asked[1].accepted);
    EXPECT_EQ(asked[2].id, "Hills_Caves");
}

TEST_F(GameServicesTest, TheAchievementListAndLogInResultComeFromTheDataFolder) {
    auto dir = std::filesystem::temp_directory_path() / "brisal_services_test";
    std::filesystem::create_directories(dir / "services");
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before MakeEngine reads it.
    std::ofstream(dir / "services" / "achievements.json")
        << R"({"achievements": ["Meadows_Fabrics", 5, "All_Snakes"], "loginResult": false})";
    EngineConfig config;
    config.dataPath = dir.string();
    MakeEngine(config);
    EXPECT_EQ(Client().achievements().size(), 2u);
    EXPECT_NE(Client().FindAchievement("All_Snakes"), nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Error, "achievements[1]"), 1) << "a bad entry is named and skipped";
    // Starts as true, so that the false checked below can only come from the callback.
    bool answer = true;
    Client().Authenticate([&](bool ok) { answer = ok; });
    Frames(1);
    EXPECT_FALSE(answer);
    std::filesystem::remove_all(dir);
}

// A pipe with no writer in place of the list (the read waited for ever) is one error; the game
// goes on without achievements.
TEST_F(GameServicesTest, AnAchievementListThatIsNoRegularFileIsOneError) {
    brisal::test::TempFolder data;
    std::filesystem::create_directories(data / "services");
    ASSERT_EQ(::mkfifo((data / "services" / "achievements.json").c_str(), 0600), 0);
    EngineConfig config;
    config.dataPath = data.Path().string();
    MakeEngine(config);
    EXPECT_TRUE(Client().achievements().empty());
    EXPECT_EQ(log_.Count(LogLevel::Error, "achievements.json': cannot read"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "it is not a regular file"), 1);
}

} // namespace

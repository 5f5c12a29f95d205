// Subtitles: the text format (blocks, weights), the timing of a set against the clip, the text fade
// and the subtitles option, the cinematic flag with the HUD, and the narration pair of an asset.

#include "core/options/GameOptions.h"
#include "core/sound/AudioFileObjectClass.h"
#include "tests/core/sound/SoundFixture.h"

#include "engine/assets/Asset.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brisal::test {
namespace {

// One row of the split table. The two lists run in parallel: weights[i] is the number of
// characters in blocks[i], with line feeds inside a block counted, so "a\nb" weighs 3. They must
// have the same length, since the test reads the weight by the block's index.
struct SplitCase {
    const char* name;
    const char* text;
    std::vector<std::string> blocks;
    std::vector<float> weights;
};

// Each blank line, even one of white space, ends a block, and the text after the last one forms a
// block too. So "\n\n" is three blank lines and gives four empty blocks, while the wholly empty
// text is a case of its own with a single block. A dollar splits in the middle of a line and is
// dropped, but a line feed after it stays and counts: "ab$\ncd" gives "\ncd" with weight 3.
TEST(SubtitleBlocksTest, SplitsTextIntoWeightedBlocks) {
    const std::vector<SplitCase> cases = {
        {"two lines, a blank line, a third line", "a\nb\n\nc", {"a\nb", "c"}, {3, 1}},
        {"blank line of white space", "one\n \t \ntwo", {"one", "two"}, {3, 3}},
        {"two blank lines make an empty block", "a\n\n\nb", {"a", "", "b"}, {1, 0, 1}},
        {"blank first line", "\nhello", {"", "hello"}, {0, 5}},
        {"trailing line feed", "hello\n", {"hello", ""}, {5, 0}},
        {"dollar splits a line and keeps both halves whole", "ab$cd", {"ab", "cd"}, {2, 2}},
        {"dollar at the end of a line", "ab$\ncd", {"ab", "\ncd"}, {2, 3}},
        {"carriage returns count and stay", "ab\r\ncd\r\n\r\nef\r", {"ab\r\ncd\r", "ef\r"}, {7, 3}},
        {"empty text is one empty block", "", {""}, {0}},
        {"only blank lines", "\n\n", {"", "", "", ""}, {0, 0, 0, 0}},
        {"characters count in UTF-16 units",
         "\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80",
         {"\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80"},
         {6}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SubtitleBlocks parsed = SubtitleBlocks::FromText(c.text);
        EXPECT_EQ(parsed.blocks, c.blocks);
        EXPECT_EQ(parsed.weights, c.weights);
        float total = 0;
        for (float w : c.weights)
            total += w;
        // Exact equality holds here because the weights are small whole numbers, which a float
        // adds without rounding.
        EXPECT_EQ(parsed.total, total);
        for (size_t i = 0; i < parsed.blocks.size(); ++i) {
            const float time = parsed.BlockTime(i, 10.0f);
            EXPECT_FALSE(std::isnan(time));
            // A block gets its share of the length by weight: weights 3 and 1 over 10 s give 7.5 s
            // and 2.5 s. When the total is 0 the plain division would be 0/0, so the time must
            // come out as 0 and not as NaN.
            EXPECT_FLOAT_EQ(time, total > 0 ? 10.0f * c.weights[i] / total : 0.0f);
        }
    }
}

// Runs one frame after the sound fixture is built, so the managers have had their first update
// before a test adds a set. Whatever a test attaches after that, such as an image or the cinematic
// bars, has to be picked up by a manager that is already running.
class SubtitleManagerTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        Frames(1);
    }
    std::shared_ptr<engine::TextAsset> Text(const std::string& text) {
        return std::make_shared<engine::TextAsset>(text);
    }
};

// The weights 3 and 1 share the 10 s as 7.5 s and 2.5 s. The checks fall on both sides of the two
// limits: about 7.42 s and 7.62 s around the change of block, then 9.92 s and 10.12 s around the
// end.
TEST_F(SubtitleManagerTest, BlocksShowForTheirShareOfTheClipAndTheSetEndsAfterIt) {
    subtitles_->OnAddSubtitles(Text("a\nb\n\nc"), 10.0f);
    EXPECT_TRUE(subtitles_->IsSubtitlesEnabled);
    // The first block's time is worked out inside the call, before a frame has passed.
    EXPECT_FLOAT_EQ(subtitles_->thisSubtitleTime, 7.5f);
    Frames(1);
    EXPECT_EQ(text_->text, "a\nb");
    Seconds(7.4f);
    EXPECT_EQ(text_->text, "a\nb");
    Seconds(0.2f);
    EXPECT_EQ(text_->text, "c");
    EXPECT_FLOAT_EQ(subtitles_->thisSubtitleTime, 2.5f);
    Seconds(2.3f);
    EXPECT_TRUE(subtitles_->IsSubtitlesEnabled);
    Seconds(0.2f);
    EXPECT_FALSE(subtitles_->IsSubtitlesEnabled);
    EXPECT_TRUE(subtitles_->splitText.empty());
    EXPECT_EQ(text_->text, "c") << "the last block stays while the text fades out";
}

// An empty block has weight 0 and so no time of its own. In the second case the blocks are "one",
// "", "" and "two" with weights 3, 0, 0 and 3, so "one" keeps half of the 4 s and is still up
// after two frames.
TEST_F(SubtitleManagerTest, EmptyBlocksPassInAFrame) {
    struct Case {
        const char* name;
        const char* text;
        const char* shownAfterTwoFrames;
    };
    const Case cases[] = {
        {"blank first line", "\nhello", "hello"},
        {"two blank lines between", "one\n\n\n\ntwo", "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case starts while the first set is still running, so it also relies on a new
        // set replacing the old one.
        subtitles_->OnAddSubtitles(Text(c.text), 4.0f);
        Frames(2);
        EXPECT_EQ(text_->text, c.shownAfterTwoFrames);
    }
}

// A line takes its letter count divided by the letters that fit, rounded up: 21 letters at ten per
// row take three rows, and the short line after them makes four. An exact fit of ten must not
// spill into a second row. An empty line inside a block still counts as one, but an empty block
// has none.
TEST(SubtitleBoxTest, CountsExplicitAndWrappedLines) {
    struct Case {
        const char* name;
        const char* block;
        int lines;
    };
    // At size 20 a 124-unit box holds ten letters (0.62 of the size each).
    const Case cases[] = {
        {"empty block", "", 0},
        {"one short line", "a cat", 1},
        {"four lines", "one\ntwo\nthree\nfour", 4},
        {"a line of exactly ten letters", "abcdefghij", 1},
        {"eleven letters wrap once", "abcdefghijk", 2},
        {"a long line beside a short one", "abcdefghijklmnopqrstu\nab", 4},
        {"an empty line between two still takes its row", "a\n\nb", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SubtitleBox::LineCount(c.block, 20, 124.0f), c.lines);
    }
    EXPECT_GT(SubtitleBox::Height(4, 28, 1.0f), 4 * 28 * 1.15f) << "four rows of 28 fit with room to spare";
}

// The box is the text's own image: it grows upwards from its bottom edge to hold every line of the
// block shown, and an empty block (a set's trailing line feed) hides it instead of an empty frame.
TEST_F(SubtitleManagerTest, TheBoxFitsTheBlockShownAndHidesWhenItIsEmpty) {
    auto* rect = text_->gameObject()->AddComponent<engine::RectTransform>();
    // With the anchors and the pivot at the bottom, a change of height moves the top edge alone.
    // That is why the anchored position can be expected to stay at 285 while the box grows.
    rect->anchorMin = rect->anchorMax = engine::Vector2(0.5f, 0.0f);
    rect->pivot = engine::Vector2(0.5f, 0.0f);
    rect->anchoredPosition = engine::Vector2(0.0f, 285.0f);
    rect->sizeDelta = engine::Vector2(1200.0f, 58.0f);
    auto* box = text_->gameObject()->AddComponent<engine::Image>();
    text_->fontSize = 28;

    // The blocks weigh 8, 25 and 0, so the first lasts 12 * 8 / 33, about 2.9 s, and the second
    // takes the rest. The checks after the first frame, after 3 s more and after another 9.5 s
    // therefore meet the first block, the second block and the ended set.
    subtitles_->OnAddSubtitles(Text("one line\n\nfirst\nsecond\nthird\nfourth\n"), 12.0f);
    Frames(1);
    // Asserted and not merely expected, because the height read next is the base for the row
    // comparison below.
    ASSERT_EQ(text_->text, "one line");
    const float oneLine = rect->sizeDelta.y;
    EXPECT_GE(oneLine, 28 * 1.17f);
    EXPECT_TRUE(box->enabled());
    Seconds(3.0f);
    ASSERT_EQ(text_->text, "first\nsecond\nthird\nfourth");
    EXPECT_GE(rect->sizeDelta.y, 4 * 28 * 1.17f) << "four rows inside the box";
    EXPECT_FLOAT_EQ(rect->sizeDelta.y - oneLine, 3 * 28 * 1.17f) << "one row more per line";
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 285.0f) << "the bottom edge stays";
    EXPECT_TRUE(box->enabled());
    Seconds(9.5f);
    EXPECT_EQ(text_->text, "") << "the trailing line feed's empty block";
    EXPECT_FALSE(box->enabled()) << "no empty box while the text fades";

    // A new set has to undo the hiding, or the box would stay off after the first text that ends
    // in a line feed.
    subtitles_->OnAddSubtitles(Text("back"), 2.0f);
    Frames(1);
    EXPECT_TRUE(box->enabled());
}

// With no characters the block times are all 0, so they can't tell when the set is over. The set
// must follow the length it was given: still enabled at 1.9 s and ended by 2.1 s.
TEST_F(SubtitleManagerTest, TextWithNoCharactersStillEndsAfterTheLength) {
    for (const char* text : {"", "\n\n", " \n\t"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        subtitles_->OnAddSubtitles(Text(text), 2.0f);
        EXPECT_EQ(subtitles_->thisSubtitleTime, 0.0f);
        Seconds(1.9f);
        EXPECT_TRUE(subtitles_->IsSubtitlesEnabled);
        Seconds(0.2f);
        EXPECT_FALSE(subtitles_->IsSubtitlesEnabled);
    }
}

// The first set is 3 s into its 10 s when the second arrives. If the elapsed time or the old
// length were kept, the flag would not clear just after the second set's own 2 s.
TEST_F(SubtitleManagerTest, ASecondSetReplacesTheFirstAtOnce) {
    subtitles_->OnAddSubtitles(Text("first"), 10.0f);
    Seconds(3);
    subtitles_->OnAddSubtitles(Text("second"), 2.0f);
    Frames(1);
    EXPECT_EQ(text_->text, "second");
    Seconds(2.1f);
    EXPECT_FALSE(subtitles_->IsSubtitlesEnabled) << "the new set ends after its own length";
}

// At 0.5 per second the alpha needs 2 s to reach 1, and it is held there. The set ends at 6 s and
// the check at 7.1 s comes 1.1 s into the fade-out, so 1 - 0.55 leaves 0.45.
TEST_F(SubtitleManagerTest, TextFadesInWhileEnabledAndOutAfter) {
    subtitles_->OnAddSubtitles(Text("hello"), 6.0f);
    Seconds(1);
    EXPECT_NEAR(textGroup_->alpha(), 0.5f, 0.02f) << "fadeSpeed 0.5 per second";
    Seconds(2);
    EXPECT_FLOAT_EQ(textGroup_->alpha(), 1.0f);
    Seconds(3.1f);
    ASSERT_FALSE(subtitles_->IsSubtitlesEnabled);
    Seconds(1);
    EXPECT_NEAR(textGroup_->alpha(), 0.45f, 0.02f) << "fading out since the set ended at 6 s";
    Seconds(1.1f);
    EXPECT_EQ(textGroup_->alpha(), 0.0f);
}

TEST_F(SubtitleManagerTest, SubtitlesOptionOffKeepsTheTextHidden) {
    auto* options = Child(root_, "GameOptions")->AddComponent<GameOptions>();
    options->SetEnabled(false); // registered; its settings start-up is not part of this test
    options->currentSubtitles = 0;
    subtitles_->OnAddSubtitles(Text("hello"), 4.0f);
    Seconds(2);
    EXPECT_EQ(textGroup_->alpha(), 0.0f);
    EXPECT_EQ(text_->text, "hello") << "the set still runs";

    // Turned off while a block shows: it stays until the set ends, then fades out.
    options->currentSubtitles = 1;
    // From alpha 0 the text needs 2 s to be fully visible, so the option is turned off at 2.5 s
    // with the alpha already at 1. At 3.5 s the 4 s set still holds it there, and at 4.6 s the
    // fade-out is under way.
    subtitles_->OnAddSubtitles(Text("again"), 4.0f);
    Seconds(2.5f);
    options->currentSubtitles = 0;
    Seconds(1);
    EXPECT_FLOAT_EQ(textGroup_->alpha(), 1.0f);
    Seconds(1.1f);
    EXPECT_LT(textGroup_->alpha(), 1.0f);
}

// Clearing restarts the hub's idle timer at once, with no frame in between. The new end is checked
// as a range from 30 to 60 s, so the next idle line can't follow within the 10 s that were left.
TEST_F(SubtitleManagerTest, ClearingPushesTheIdleNarrationBack) {
    hub_->timer = 100;
    hub_->timerEnd = 110; // 10 s left: too close after a narration
    subtitles_->OnAddSubtitles(Text("hello"), 5.0f);
    subtitles_->OnClearSubtitles();
    EXPECT_FALSE(subtitles_->IsSubtitlesEnabled);
    EXPECT_EQ(hub_->timer, 0.0f);
    EXPECT_GE(hub_->timerEnd, 30.0f);
    EXPECT_LE(hub_->timerEnd, 60.0f);
}

TEST_F(SubtitleManagerTest, CinematicFlagForcesTheHudHiddenAndBack) {
    subtitles_->OnToggleCinematicBars(true);
    EXPECT_TRUE(subtitles_->IsCinematicEnabled);
    EXPECT_TRUE(hud_->ForceHideUI);
    EXPECT_FALSE(hud_->ForceShowUI);
    subtitles_->OnToggleCinematicBars(false);
    EXPECT_FALSE(subtitles_->IsCinematicEnabled);
    EXPECT_FALSE(hud_->ForceHideUI);

    // The level loader clears the flag without touching the HUD.
    subtitles_->OnToggleCinematicBars(true);
    // The HUD stays forced hidden from the toggle before, so whoever calls this has to restore the
    // HUD separately.
    subtitles_->OnDisableCinematicBars();
    EXPECT_FALSE(subtitles_->IsCinematicEnabled);
    EXPECT_TRUE(hud_->ForceHideUI);

    // The letterbox bars rise over 1 s while the flag is set and fall after it clears.
    auto* top = Child(root_, "TopBar")->AddComponent<engine::Image>();
    auto* bottom = Child(root_, "BottomBar")->AddComponent<engine::Image>();
    // The bars start transparent, so the alpha measured after half a second comes from the rise
    // alone.
    for (auto* bar : {top, bottom})
        bar->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    subtitles_->TopCinematicBar = top;
    subtitles_->BottomCinematicBar = bottom;
    subtitles_->OnToggleCinematicBars(true);
    Seconds(0.5f);
    EXPECT_NEAR(bottom->GetComponent<engine::CanvasGroup>()->alpha(), 0.5f, 0.02f);
    Seconds(0.6f);
    EXPECT_EQ(top->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    subtitles_->OnToggleCinematicBars(false);
    Seconds(1.1f);
    EXPECT_EQ(bottom->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);

    // Without a HUD the flag still follows, with a warning.
    ui_->GameUIController.Reset();
    // The log is not cleared in this test, so a count of 1 also shows that the earlier toggles,
    // which had a HUD, gave no such warning.
    subtitles_->OnToggleCinematicBars(true);
    EXPECT_TRUE(subtitles_->IsCinematicEnabled);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "GameUIController"), 1);
}

// A lookup that finds no text returns null and warns with the asset's name. Playing goes on
// regardless: PlayNarration returns true and starts the voice, but adds no subtitle set.
TEST_F(SubtitleManagerTest, NarrationWithoutTheLanguagesSubtitlesPlaysWithAWarning) {
    AudioFileObjectClass asset;
    asset.SetName("General3");
    asset.AudioClip = engine::AudioClip::Create("General3", 4.0);
    EXPECT_FALSE(asset.SubtitlesFor(0, "Test"));
    asset.SubtitlesMultilingualTextAssets = {Text("English"), nullptr};
    EXPECT_EQ(asset.SubtitlesFor(0, "Test")->text(), "English");
    // Drops what the lookups above logged, so that the count of 3 covers just the empty entry, the
    // index past the end and the negative index.
    log_.Clear();
    EXPECT_FALSE(asset.SubtitlesFor(1, "Test")) << "a language whose entry is empty";
    EXPECT_FALSE(asset.SubtitlesFor(2, "Test")) << "a language beyond the list";
    EXPECT_FALSE(asset.SubtitlesFor(-1, "Test"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "General3"), 3);

    asset.SubtitlesMultilingualTextAssets.clear();
    log_.Clear();
    EXPECT_TRUE(AudioFileObjectClass::PlayNarration(&asset, "Test"));
    EXPECT_TRUE(narration_->isPlaying()) << "the voice plays";
    EXPECT_FALSE(subtitles_->IsSubtitlesEnabled) << "no subtitles are shown";
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "[Test] narration 'General3' has no subtitles"), 1);
}

// Goes through the real asset path, from the name to a playing narration. The subtitle set takes
// the clip's length as its own, so text and voice end together, and the music is lowered
// meanwhile.
TEST_F(SubtitleManagerTest, DemoNarrationLoadsItsClipAndBothLanguages) {
    auto asset = engine::Assets::Load<AudioFileObjectClass>("GeneralNarration/Meadows/General1");
    ASSERT_TRUE(asset);
    ASSERT_TRUE(asset->AudioClip);
    EXPECT_GT(asset->AudioClip->length(), 0.0f);
    ASSERT_EQ(asset->SubtitlesMultilingualTextAssets.size(), 2u);
    for (const auto& text : asset->SubtitlesMultilingualTextAssets) {
        ASSERT_TRUE(text);
        EXPECT_GE(SubtitleBlocks::FromText(text->text()).blocks.size(), 2u);
    }
    ASSERT_TRUE(AudioFileObjectClass::PlayNarration(asset.get(), "Test"));
    EXPECT_TRUE(subtitles_->IsSubtitlesEnabled);
    EXPECT_FLOAT_EQ(subtitles_->timeLength, asset->AudioClip->length());
    EXPECT_TRUE(music_->isLowVolume);
}

// Replaces the base set-up instead of extending it, because the data path has to be in the
// configuration before the engine is made. Asset names in these tests are looked up in the sound
// fixture folder.
class NarrationAssetTest : public EngineTest {
protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.dataPath = brisal::test::FixtureFolder("sound");
        MakeEngine(config);
    }
};

// One bad field refuses the whole asset: the load returns null and logs a single error with the
// field's name, plus the zero-based index for a list entry. A null clip alone is no reason for
// refusal, as the asset with inline subtitles shows.
TEST_F(NarrationAssetTest, MalformedAssetsAreRefusedNamingTheField) {
    struct Case {
        const char* path;
        const char* field;
    };
    const Case cases[] = {
        {"BadClip", "AudioClip"},
        {"BadSubtitles", "SubtitlesMultilingualTextAssets[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log_.Clear();
        EXPECT_FALSE(engine::Assets::Load<AudioFileObjectClass>(c.path));
        EXPECT_EQ(log_.Count(engine::LogLevel::Error, c.field), 1);
    }
    auto inline_ = engine::Assets::Load<AudioFileObjectClass>("InlineSubtitles");
    ASSERT_TRUE(inline_);
    EXPECT_FALSE(inline_->AudioClip);
    ASSERT_EQ(inline_->SubtitlesMultilingualTextAssets.size(), 2u);
    EXPECT_EQ(inline_->SubtitlesMultilingualTextAssets[1]->text(), "Hallo");
}

} // namespace
} // namespace brisal::test

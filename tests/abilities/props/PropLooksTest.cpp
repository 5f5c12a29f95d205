// Props that change their looks or follow a clip: the stand-in Rovuza timed by its narration, the
// random textures and corals (also with lists the scene left empty or short), the colour change
// and the legacy clip sequence.

#include "abilities/props/AnimationSwitch.h"
#include "abilities/props/Coral_Tubes_RandomColor.h"
#include "abilities/props/MoveForward.h"
#include "abilities/props/RandomTexture.h"
#include "core/sound/AudioFileObjectClass.h"
#include "tests/abilities/props/PropsFixture.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <set>
#include <string>
#include <vector>

namespace brisal::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// --- SimpleLerpFakeRovuza ------------------------------------------------------------------------

class FakeRovuzaTest : public PropsTest {
protected:
    SimpleLerpFakeRovuza* StandIn(std::shared_ptr<AudioFileObjectClass> narration) {
        GameObject* end = Object("FakeRovuzaEnd", {4, 2, 40});
        GameObject* body = Object("FakeRovuza", {0, 2, 40});
        auto* fake = body->AddComponent<SimpleLerpFakeRovuza>();
        fake->EndLocation = end;
        fake->ThisAudio = std::move(narration);
        return fake;
    }
    // The clip has a name and a length but no sound file behind it, since the length is what the
    // travel time is taken from.
    static std::shared_ptr<AudioFileObjectClass> Narration(double length) {
        auto narration = std::make_shared<AudioFileObjectClass>();
        narration->AudioClip = engine::AudioClip::Create("Meeting", length);
        return narration;
    }
};

TEST_F(FakeRovuzaTest, ItTravelsForTheLengthOfTheNarrationClip) {
    SimpleLerpFakeRovuza* fake = StandIn(Narration(2.0));
    Seconds(1.0f);
    // The ease-in-out curve is halfway at half time.
    ExpectNear(fake->transform()->position(), {2, 2, 40}, 0.05f);
    Seconds(1.1f);
    ExpectNear(fake->transform()->position(), {4, 2, 40}, 1e-5f);
    Seconds(1.0f);
    ExpectNear(fake->transform()->position(), {4, 2, 40}, 1e-5f); // the factor is held at 1
}

TEST_F(FakeRovuzaTest, WithoutAClipToTimeItItArrivesAtOnceWithOneWarning) {
    struct Case {
        const char* name;
        std::shared_ptr<AudioFileObjectClass> narration;
    };
    const Case cases[] = {
        {"no narration asset", nullptr},
        {"an asset without a clip", std::make_shared<AudioFileObjectClass>()},
        {"a clip of length 0", Narration(0.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        SimpleLerpFakeRovuza* fake = StandIn(c.narration);
        Frames(1);
        ExpectNear(fake->transform()->position(), {4, 2, 40}, 0);
        Frames(5);
        ExpectNear(fake->transform()->position(), {4, 2, 40}, 0);
        EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "arriving at once"), 1);
        engine::DestroyImmediate(fake->gameObject());
        // StandIn hands back the component on the body alone, so the end marker has to be found by
        // name. Removing both objects keeps the next case from running beside a leftover pair with
        // the same names.
        engine::DestroyImmediate(GameObject::Find("FakeRovuzaEnd"));
    }
}

// --- Random textures -----------------------------------------------------------------------------

TEST_F(PropsTest, RandomTexturePutsOneOfItsTexturesOnItsOwnMaterial) {
    const std::vector<std::shared_ptr<engine::Texture>> textures = {Texture("A"), Texture("B"), Texture("C")};
    // A set drops repeats, so the final comparison asks which textures turned up and not how
    // often. Twelve pebbles draw from three textures to give each one many chances to appear.
    std::set<std::string> chosen;
    std::shared_ptr<engine::Material> shared;
    for (int i = 0; i < 12; ++i) {
        GameObject* pebble = Object("Pebble");
        auto* renderer = Rendered(pebble);
        // The first pebble supplies the shared material and the later ones are switched over to
        // it. With one material under all twelve, a component that wrote to the shared material
        // instead of the renderer's own copy would leave a texture there, and the last check would
        // see it.
        if (!shared)
            shared = renderer->sharedMaterial();
        else
            renderer->SetSharedMaterial(shared);
        auto* prop = pebble->AddComponent<RandomTexture>();
        prop->ThisRenderer = renderer;
        prop->Textures = textures;
        Frames(1);
        const auto texture = renderer->material()->GetTexture("_MainTex");
        ASSERT_NE(texture, nullptr);
        chosen.insert(texture->name());
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"A", "B", "C"}));
    EXPECT_EQ(shared->GetTexture("_MainTex"), nullptr) << "each copy dresses its own material";
}

TEST_F(PropsTest, RandomTextureNormalChoosesATextureWithItsOwnNormalMap) {
    for (int i = 0; i < 8; ++i) {
        GameObject* shell = Object("Shell");
        auto* renderer = Rendered(shell);
        auto* prop = shell->AddComponent<RandomTextureNormal>();
        prop->ThisRenderer = renderer;
        prop->Textures = {Texture("0"), Texture("1"), Texture("2")};
        // Normal maps are matched to textures by index, and the names make the pairing checkable:
        // texture "1" belongs with "1n". Drawing the two indices separately would soon break the
        // name comparison below in one of the eight rounds.
        prop->Normal = {Texture("0n"), Texture("1n"), Texture("2n")};
        Frames(1);
        const auto material = renderer->material();
        ASSERT_NE(material->GetTexture("_MainTex"), nullptr);
        ASSERT_NE(material->GetTexture("_BumpMap"), nullptr);
        EXPECT_EQ(material->GetTexture("_BumpMap")->name(), material->GetTexture("_MainTex")->name() + "n");
        EXPECT_TRUE(material->IsKeywordEnabled("_NORMALMAP"));
    }
}

TEST_F(PropsTest, RandomPicksFromEmptyOrShortListsAreSkipped) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<engine::Texture>> textures;
        std::vector<std::shared_ptr<engine::Texture>> normals;
        // Selects which of the two components the case is run on; `normals` is ignored when this
        // is false.
        bool withNormals;
    };
    const Case cases[] = {
        {"RandomTexture with no textures", {}, {}, false},
        {"RandomTextureNormal with no textures", {}, {}, true},
        {"RandomTextureNormal with fewer normal maps than textures", {Texture("0"), Texture("1")}, {Texture("0n")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* prop = Object("Bare");
        auto* renderer = Rendered(prop);
        const auto before = Texture("Before");
        // Put on the shared material before the component runs, so that a skipped pick can be told
        // from a pick that cleared the slot: the same texture object must still be there
        // afterwards.
        renderer->sharedMaterial()->SetTexture("_MainTex", before);
        if (c.withNormals) {
            auto* normal = prop->AddComponent<RandomTextureNormal>();
            normal->ThisRenderer = renderer;
            normal->Textures = c.textures;
            normal->Normal = c.normals;
        } else {
            auto* plain = prop->AddComponent<RandomTexture>();
            plain->ThisRenderer = renderer;
            plain->Textures = c.textures;
        }
        log_.Clear();
        Frames(2);
        const auto material = renderer->material();
        // In the short-list case index 0 does have a normal map, yet the old texture is expected
        // whatever is drawn. The lists are therefore refused as a whole, before any texture is
        // set, and not just when the drawn index has no partner.
        EXPECT_EQ(material->GetTexture("_MainTex"), before);
        EXPECT_EQ(material->GetTexture("_BumpMap"), nullptr);
        EXPECT_FALSE(material->IsKeywordEnabled("_NORMALMAP"));
        EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 1);
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    }
}

// --- Corals --------------------------------------------------------------------------------------

TEST_F(PropsTest, ATubeCoralClosesWithARetreatSoundAndOpensAgain) {
    GameObject* coral = Object("TubeCoral", {2, 0, 2});
    auto* coralTubes = coral->AddComponent<Coral_Tubes_RandomColor>();
    coralTubes->ThisController = PropAnimator(coral);
    coralTubes->thisRenderer = Rendered(coral);
    // With a single texture the random pick has one possible result, so the name can be checked
    // outright.
    coralTubes->Textures = {Texture("Pink")};
    coralTubes->CoralRetreatAudio = {engine::AudioClip::Create("Retreat1", 0.5),
                                     engine::AudioClip::Create("Retreat2", 0.5)};
    Frames(1);
    EXPECT_EQ(coralTubes->thisRenderer->material()->GetTexture("_MainTex")->name(), "Pink");

    // The trigger methods are called directly, so no collider or moving body is needed here.
    coralTubes->TriggerEnter();
    EXPECT_TRUE(coralTubes->ThisController->GetBool("Close"));
    // This has to be an ASSERT, because the next line takes child 0 and would have nothing to
    // fetch if no sound had been made.
    ASSERT_EQ(sfx_->transform()->childCount(), 1) << "one positional sound";
    engine::Transform* sound = sfx_->transform()->GetChild(0);
    EXPECT_EQ(sound->position(), Vector3(2, 0, 2));
    auto* source = sound->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(source->clip->name() == "Retreat1" || source->clip->name() == "Retreat2");
    // The coral's own level of 0.3 is scaled by the player's effects volume: with soundFXVolume at
    // 0.5, for example, the source would play at 0.15.
    EXPECT_FLOAT_EQ(source->volume, 0.3f * audio_->soundFXVolume);

    coralTubes->TriggerExit();
    EXPECT_TRUE(coralTubes->ThisController->GetBool("Open"));

    // Without retreat sounds it closes silently.
    coralTubes->CoralRetreatAudio.clear();
    // A second is longer than the 0.5 s retreat clips, so whatever happens to the first sound when
    // it ends happens before the children are counted. The comparison below then depends on the
    // second closing alone.
    Frames(60);
    const int sounds = sfx_->transform()->childCount();
    coralTubes->TriggerEnter();
    EXPECT_EQ(sfx_->transform()->childCount(), sounds);
}

TEST_F(PropsTest, AFlowerCoralsAnimatorsRestWhileNobodySeesIt) {
    GameObject* coral = Object("FlowerCoral", {0, 0, 10}); // ahead of the main camera
    auto* renderer = Rendered<engine::SkinnedMeshRenderer>(coral);
    renderer->sharedMesh = Cube();
    engine::Animator* own = PropAnimator(coral);
    GameObject* petal = Object("Petal");
    // The petal's animator sits on a child object, and ThisAnimator is not filled in here. The
    // size of 2 checked below shows that the flower gathers the animators itself, its own and
    // those beneath it.
    petal->transform()->SetParent(coral->transform(), false);
    engine::Animator* petalAnimator = PropAnimator(petal);
    auto* flower = coral->AddComponent<Coral_Tubes_Flower_RandomColor>();
    flower->thisRenderer = renderer;
    flower->Textures = {Texture("Violet")};
    Seconds(0.3f); // the first check comes before any frame was drawn; the next one sees it
    EXPECT_EQ(flower->ThisAnimator.size(), 2u);
    EXPECT_TRUE(own->enabled() && petalAnimator->enabled());

    coral->transform()->SetPosition({0, 0, -10}); // behind the camera
    // The visibility check runs at intervals and not in each frame, so the state is read after 0.3
    // s instead of after the next frame. `toggle` is true while the animators are resting.
    Seconds(0.3f);
    EXPECT_TRUE(flower->toggle);
    EXPECT_FALSE(own->enabled());
    EXPECT_FALSE(petalAnimator->enabled());

    coral->transform()->SetPosition({0, 0, 10});
    Seconds(0.3f);
    EXPECT_FALSE(flower->toggle);
    EXPECT_TRUE(own->enabled() && petalAnimator->enabled());
}

// --- ColorLerp -----------------------------------------------------------------------------------

TEST_F(PropsTest, ColorLerpWaitsFiveSecondsThenChangesOverThreeAndHolds) {
    auto material = std::make_shared<engine::Material>();
    material->SetColor(engine::Color(1, 0, 0, 1));
    GameObject* lantern = Object("Lantern");
    auto* light = lantern->AddComponent<engine::Light>();
    auto* change = lantern->AddComponent<ColorLerp>();
    change->Material = material;
    change->thisLight = light;
    change->ToLerpTo = engine::Color(0, 0, 1, 1);
    // Still 0.1 s short of the five second wait, so neither the flag nor the light's default white
    // may have changed.
    Seconds(4.9f);
    EXPECT_FALSE(change->isTriggered);
    EXPECT_EQ(light->color, engine::Color::White);

    Seconds(1.6f); // 1.5 s into the change
    // 4.9 s + 1.6 s = 6.5 s, which is 1.5 s into a change of 3 s. Red has gone from 1 to 0.5 and
    // blue from 0 to 0.5; the tolerance of 0.02 allows for a few frames of timing slack.
    const engine::Color half = material->GetColor("_EmissionColor");
    EXPECT_NEAR(half.r, 0.5f, 0.02f);
    EXPECT_NEAR(half.b, 0.5f, 0.02f);
    EXPECT_EQ(light->color, half);

    // At 8.5 s the change, due to end at 8 s, is over. The colours are compared exactly, so the
    // last step must land on the target and hold it.
    Seconds(2.0f);
    EXPECT_EQ(material->GetColor("_EmissionColor"), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(material->GetColor("_MainTex"), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(light->color, engine::Color(0, 0, 1, 1));
}

// --- Fgt_LegacyAnimSequencePlayer ----------------------------------------------------------------

class SequenceTest : public PropsTest {
protected:
    /// The order in which the clips start playing over `seconds`.
    std::vector<std::string> Starts(float seconds) {
        // Samples the player once per frame. Make has to run first, because this reads both
        // `sequence_` and `player_`.
        std::vector<std::string> starts;
        std::string playing;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Frames(1);
            std::string now;
            for (const auto& clip : sequence_->anims)
                if (clip && player_->IsPlaying(clip->name()))
                    now = clip->name();
            // A change of name marks a start, but a clip that follows itself keeps its name, so a
            // small playing time counts too. The limit of 1.5 frames (0.025 s) accepts a clip that
            // has run for one frame (0.017 s) and rejects one that has run for two (0.033 s).
            if (!now.empty() && (now != playing || player_->GetTime(now) <= 1.5f / 60.0f))
                starts.push_back(now);
            // Becomes empty after a frame in which nothing plays, so the next clip counts as a
            // start even if it is the same one again.
            playing = now;
        }
        return starts;
    }
    void Make(std::vector<std::shared_ptr<engine::AnimationClip>> clips) {
        GameObject* prop = Object("Crab");
        player_ = prop->AddComponent<engine::Animation>();
        sequence_ = prop->AddComponent<Fgt_LegacyAnimSequencePlayer>();
        sequence_->anims = std::move(clips);
    }
    engine::Animation* player_ = nullptr;
    Fgt_LegacyAnimSequencePlayer* sequence_ = nullptr;
};

TEST_F(SequenceTest, ClipsThatStopByThemselvesPlayOneAfterAnotherInALoop) {
    Make({engine::AnimationClip::Create("Walk", 0.5f), engine::AnimationClip::Create("Wave", 0.25f)});
    // One round lasts 0.5 + 0.25 = 0.75 s, so starts fall at about 0, 0.5, 0.75, 1.25 and 1.5 s.
    // The sixth would come near 2 s, after the 1.6 s watched here.
    EXPECT_EQ(Starts(1.6f), (std::vector<std::string>{"Walk", "Wave", "Walk", "Wave", "Walk"}));
}

TEST_F(SequenceTest, LoopingClipsAreCutAtTheirLengthForTheNext) {
    // The last argument makes the clips loop. They would not stop by themselves, so the sequence
    // has to go by clip length; waiting for the player to fall silent would leave "Sway" running
    // for good.
    Make({engine::AnimationClip::Create("Sway", 0.5f, true), engine::AnimationClip::Create("Nod", 0.25f, true)});
    EXPECT_EQ(Starts(1.8f), (std::vector<std::string>{"Sway", "Nod", "Sway", "Nod", "Sway"}));
}

TEST_F(SequenceTest, OneClipIsReplayedWheneverItStops) {
    Make({engine::AnimationClip::Create("Snap", 0.5f)});
    // Starts fall at about 0, 0.5, 1 and 1.5 s. The name stays the same throughout, so the low
    // playing time is what tells the replays apart in Starts.
    EXPECT_EQ(Starts(1.6f), (std::vector<std::string>{"Snap", "Snap", "Snap", "Snap"}));
}

TEST_F(SequenceTest, NoClipsPlayNothingWithOneWarning) {
    Make({});
    log_.Clear();
    Frames(30);
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "'anims' is empty"), 1);
}

} // namespace
} // namespace brisal::test

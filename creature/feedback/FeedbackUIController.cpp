/*
 * Counts finds of four kinds in five regions, saves the counters and announces each find with a
 * popup, a sound and achievements. Start loads the saved counters; the handler of each kind then
 * picks a name and a picture and hands them to Collect, which counts, saves, fills the popup,
 * plays the sound and checks for completion, in that order. Counters, totals, save keys and
 * achievements are tables indexed by kind and region, so their rows and columns must keep one
 * order. Snakes stand apart, with a single counter and no popup.
 */
#include "creature/feedback/FeedbackUIController.h"

#include "core/flow/GameManager.h"
#include "core/options/Localisations.h"
#include "core/platform/AchievementsAPI.h"
#include "core/save/Serializer.h"
#include "core/sound/AudioManager.h"
#include "creature/fabrics/Fabric.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <array>

namespace brisal {

ENGINE_REGISTER_COMPONENT(FeedbackUIController)

namespace {

using Kind = FeedbackUIController::Kind;
constexpr int kKinds = FeedbackUIController::kKinds;
constexpr int kRegions = FeedbackUIController::kRegions;

// Save keys, the counters' own names, by kind and region.
constexpr std::array<std::array<const char*, kRegions>, kKinds> kKeys{{
    {"fabricsFoundMeadows", "fabricsFoundPinkHills", "fabricsFoundBeach", "fabricsFoundJungle",
     "fabricsFoundDesert"},
    {"animalsFoundMeadows", "animalsFoundPinkHills", "animalsFoundBeach", "animalsFoundJungle",
     "animalsFoundDesert"},
    {"memoriesFoundMeadows", "memoriesFoundPinkHills", "memoriesFoundBeach", "memoriesFoundJungle",
     "memoriesFoundDesert"},
    {"cavesFoundMeadows", "cavesFoundPinkHills", "cavesFoundBeach", "cavesFoundJungle", "cavesFoundDesert"},
}};
// Snakes are counted without a region, so their key and counter stay outside the tables.
constexpr const char* kSnakesKey = "snakesFound";
// Localisation ids by kind, not shown text; an animal is announced with "DynamicNewBlueprint".
constexpr std::array<const char*, kKinds> kTypeTexts{"DynamicNewPattern", "DynamicNewBlueprint",
                                                     "DynamicNewMemory", "DynamicNewCave"};
constexpr float kSoundVolume = 0.6f;

using Id = achievementIDs;
// Achievements by kind: the five regions' and the whole game's.
constexpr std::array<std::array<Id, kRegions + 1>, kKinds> kAchievements{{
    {Id::Meadows_Fabrics, Id::Hills_Fabrics, Id::Beach_Fabrics, Id::Jungle_Fabrics, Id::Desert_Fabrics,
     Id::All_Fabrics},
    {Id::Meadows_Animals, Id::Hills_Animals, Id::Beach_Animals, Id::Jungle_Animals, Id::Desert_Animals,
     Id::All_Animals},
    {Id::Meadows_Memories, Id::Hills_Memories, Id::Beach_Memories, Id::Jungle_Memories, Id::Desert_Memories,
     Id::All_Memories},
    {Id::Meadows_Caves, Id::Hills_Caves, Id::Beach_Caves, Id::Jungle_Caves, Id::Desert_Caves, Id::All_Caves},
}};

// Without a Localisations instance the text is empty: 4 out of 10 then shows as the two numbers
// with two spaces between them.
std::string Localised(const char* id) {
    return Localisations::Instance ? Localisations::Instance->OnGetLocalisation(id) : std::string();
}

} // namespace

// The found counters are not listed here: they come from the save keys in LoadSaves, while the
// totals they are measured against are listed fields.
void FeedbackUIController::Reflect(engine::TypeBuilder<FeedbackUIController>& t) {
    ENGINE_FIELD(CollectableImage);
    ENGINE_FIELD(CollectableType);
    ENGINE_FIELD(CollectableName);
    ENGINE_FIELD(CollectableCount);
    ENGINE_FIELD(CollectableFabricsSFX);
    ENGINE_FIELD(CollectableCompleteFabricsSFX);
    ENGINE_FIELD(CollectableAnimalsSFX);
    ENGINE_FIELD(CollectableCompleteAnimalsSFX);
    ENGINE_FIELD(CollectableMemoriesSFX);
    ENGINE_FIELD(CollectableCompleteMemoriesSFX);
    ENGINE_FIELD(CollectableCavesSFX);
    ENGINE_FIELD(CollectableCompleteCavesSFX);
    ENGINE_FIELD(TextDrop);
    ENGINE_FIELD(ImageDrop);
    ENGINE_FIELD(MemoryTexture);
    ENGINE_FIELD(CaveTexture);
    ENGINE_FIELD(CollectableMeadowsFabrics);
    ENGINE_FIELD(CollectableMeadowsAnimals);
    ENGINE_FIELD(CollectableMeadowsMemories);
    ENGINE_FIELD(CollectableMeadowsCaves);
    ENGINE_FIELD(CollectablePinkHillsFabrics);
    ENGINE_FIELD(CollectablePinkHillsAnimals);
    ENGINE_FIELD(CollectablePinkHillsMemories);
    ENGINE_FIELD(CollectablePinkHillsCaves);
    ENGINE_FIELD(CollectableBeachFabrics);
    ENGINE_FIELD(CollectableBeachAnimals);
    ENGINE_FIELD(CollectableBeachMemories);
    ENGINE_FIELD(CollectableBeachCaves);
    ENGINE_FIELD(CollectableJungleFabrics);
    ENGINE_FIELD(CollectableJungleAnimals);
    ENGINE_FIELD(CollectableJungleMemories);
    ENGINE_FIELD(CollectableJungleCaves);
    ENGINE_FIELD(CollectableDesertFabrics);
    ENGINE_FIELD(CollectableDesertAnimals);
    ENGINE_FIELD(CollectableDesertMemories);
    ENGINE_FIELD(CollectableDesertCaves);
    ENGINE_FIELD(CollectableAllSnakes);
    ENGINE_HANDLER(OnCollectNewFabric);
    ENGINE_HANDLER(OnCollectNewMemory);
    ENGINE_HANDLER(OnCollectNewCave);
    ENGINE_HANDLER(OnCollectNewSnake);
}

void FeedbackUIController::Start() {
    LoadSaves();
}

// Turns the game's progression state into a table column by its distance from Meadows: Meadows
// gives 0, the state after it 1. A state before Meadows, one five or more past it, or no
// GameManager gives -1, which callers must filter out before they index a table.
int FeedbackUIController::CurrentRegion() {
    const GameManager* game = GameManager::Instance;
    if (!game)
        return -1;
    const int index =
        static_cast<int>(game->CurrentProgressionState) - static_cast<int>(ProgressionState::Meadows);
    return index >= 0 && index < kRegions ? index : -1;
}

// Self is deduced as the const or the plain class, so one table serves both the const readers and
// the code that counts up or loads. The region is not checked here: it must be 0 to 4.
template <class Self>
auto& FeedbackUIController::CounterOf(Self& self, Kind kind, int region) {
    // The element type follows Self: pointer to const for a const object, so a const method cannot
    // change a counter through the returned reference.
    decltype(&self.fabricsFoundMeadows) table[kKinds][kRegions] = {
        {&self.fabricsFoundMeadows, &self.fabricsFoundPinkHills, &self.fabricsFoundBeach,
         &self.fabricsFoundJungle, &self.fabricsFoundDesert},
        {&self.animalsFoundMeadows, &self.animalsFoundPinkHills, &self.animalsFoundBeach,
         &self.animalsFoundJungle, &self.animalsFoundDesert},
        {&self.memoriesFoundMeadows, &self.memoriesFoundPinkHills, &self.memoriesFoundBeach,
         &self.memoriesFoundJungle, &self.memoriesFoundDesert},
        {&self.cavesFoundMeadows, &self.cavesFoundPinkHills, &self.cavesFoundBeach, &self.cavesFoundJungle,
         &self.cavesFoundDesert},
    };
    return *table[static_cast<int>(kind)][region];
}

// The totals by the same kind and region order as CounterOf; a total in another place would be
// compared with the wrong counter. The region must be 0 to 4 here too.
int FeedbackUIController::Total(Kind kind, int region) const {
    const int table[kKinds][kRegions] = {
        {CollectableMeadowsFabrics, CollectablePinkHillsFabrics, CollectableBeachFabrics,
         CollectableJungleFabrics, CollectableDesertFabrics},
        {CollectableMeadowsAnimals, CollectablePinkHillsAnimals, CollectableBeachAnimals,
         CollectableJungleAnimals, CollectableDesertAnimals},
        {CollectableMeadowsMemories, CollectablePinkHillsMemories, CollectableBeachMemories,
         CollectableJungleMemories, CollectableDesertMemories},
        {CollectableMeadowsCaves, CollectablePinkHillsCaves, CollectableBeachCaves, CollectableJungleCaves,
         CollectableDesertCaves},
    };
    return table[static_cast<int>(kind)][region];
}

// Fills each counter from the key at the same kind and region, replacing what the field held.
void FeedbackUIController::LoadSaves() {
    for (int kind = 0; kind < kKinds; ++kind)
        for (int region = 0; region < kRegions; ++region)
            CounterOf(*this, static_cast<Kind>(kind), region) = Serializer::OnLoadInt(kKeys[kind][region]);
    snakesFound = Serializer::OnLoadInt(kSnakesKey);
}

int FeedbackUIController::GetCurrentCount(Kind kind) const {
    const int region = CurrentRegion();
    // Outside the five regions the count is 0, as is the total in GetTotalCount, so neither table
    // is read at -1.
    return region < 0 ? 0 : CounterOf(*this, kind, region);
}

int FeedbackUIController::GetTotalCount(Kind kind) const {
    const int region = CurrentRegion();
    return region < 0 ? 0 : Total(kind, region);
}

// The shared path of the four kinds. Each popup part is optional and skipped when not set, while
// counting and achievements go on regardless.
void FeedbackUIController::Collect(Kind kind, const std::string& name,
                                   std::shared_ptr<engine::Texture> picture) {
    const int k = static_cast<int>(kind);
    const int region = CurrentRegion();
    // Outside the five regions nothing is counted or saved, though the popup still appears.
    if (region >= 0) {
        ++CounterOf(*this, kind, region);
        SaveCount(kind);
    }
    // Read after the counter went up, so the popup includes this find: with 3 of 10 found before,
    // it shows 4 and 10.
    const int count = GetCurrentCount(kind);
    const int total = GetTotalCount(kind);

    if (CollectableType)
        CollectableType->text = Localised(kTypeTexts[k]);
    if (CollectableName)
        CollectableName->text = name;
    if (CollectableCount)
        CollectableCount->text =
            std::to_string(count) + " " + Localised("DynamicOutOf") + " " + std::to_string(total);
    if (CollectableImage)
        CollectableImage->texture = std::move(picture);
    // A find without a name switches this off again, since the same popup may have shown a named
    // one before.
    if (TextDrop)
        TextDrop->SetEnabled(!name.empty());
    if (ImageDrop)
        ImageDrop->SetEnabled(kind == Kind::Animal);
    // Sent once the texts and the picture are in place, so that the animation starts with this
    // find and not the last one.
    BroadcastMessage("OnStartAnimation");

    // Pointers to the clip members, the plain sound first and the completing one second, so no
    // clip is copied to choose one. The rows follow the order of Kind.
    const std::shared_ptr<engine::AudioClip>* sounds[kKinds][2] = {
        {&CollectableFabricsSFX, &CollectableCompleteFabricsSFX},
        {&CollectableAnimalsSFX, &CollectableCompleteAnimalsSFX},
        {&CollectableMemoriesSFX, &CollectableCompleteMemoriesSFX},
        {&CollectableCavesSFX, &CollectableCompleteCavesSFX},
    };
    // The find that reaches the total already counts as complete: with a total of 10, the ninth
    // plays the plain sound and stops below, the tenth plays the other and goes on to the
    // achievements.
    const bool complete = count >= total;
    if (AudioManager::Instance && *sounds[k][complete ? 1 : 0])
        AudioManager::Instance->OnPlaySFX(*sounds[k][complete ? 1 : 0], kSoundVolume);
    if (!complete)
        return;
    // The completion recurs with every further find once a region is full; a region counted past
    // its total blocks the whole game's achievement of that kind.
    if (region >= 0)
        AchievementsAPI::UnlockAchievement(kAchievements[k][region]);
    // Looks at all five regions, not just the current one, as the region filled now may be the
    // last one open.
    bool all = true;
    for (int r = 0; r < kRegions; ++r)
        all = all && CounterOf(*this, kind, r) == Total(kind, r);
    // Index kRegions is the extra column after the five regions, the whole game's achievement.
    if (all)
        AchievementsAPI::UnlockAchievement(kAchievements[k][kRegions]);
}

// Writes only the current region's counter, the one Collect has just raised; the others have not
// changed.
void FeedbackUIController::SaveCount(Kind kind) {
    const int region = CurrentRegion();
    if (region >= 0)
        Serializer::OnSave(kKeys[static_cast<int>(kind)][region], CounterOf(*this, kind, region));
}

void FeedbackUIController::SaveSnakeCount() {
    Serializer::OnSave(kSnakesKey, snakesFound);
}

void FeedbackUIController::OnCollectNewFabric(FabricDefinition* _newFabric) {
    // A scan that hands over no fabric found nothing: no count, no popup.
    if (!_newFabric) {
        LogError("OnCollectNewFabric got no fabric: nothing is counted");
        return;
    }
    // The popup shows the fabric's Name, not its object's name, which is the id the catalogue
    // uses.
    Collect(Kind::Fabric, _newFabric->Name, _newFabric->Albedo);
}

void FeedbackUIController::OnCollectNewAnimal(std::string _animalName,
                                              std::shared_ptr<engine::Texture2D> _texture) {
    // The animal brings its own picture, whereas memories and caves each share one texture for all
    // their finds.
    Collect(Kind::Animal, _animalName, std::move(_texture));
}

void FeedbackUIController::OnCollectNewMemory(std::string _memoryName) {
    Collect(Kind::Memory, _memoryName, MemoryTexture);
}

void FeedbackUIController::OnCollectNewCave(std::string _caveName) {
    Collect(Kind::Cave, _caveName, CaveTexture);
}

// Counts and saves in any region, without popup or sound.
void FeedbackUIController::OnCollectNewSnake() {
    ++snakesFound;
    SaveSnakeCount();
    // An exact match, so the unlock is asked for once, as the total is reached: with a total of
    // 20, the twentieth snake asks for it and a twenty-first would not.
    if (snakesFound == CollectableAllSnakes)
        AchievementsAPI::UnlockAchievement(achievementIDs::All_Snakes);
}

} // namespace brisal

#pragma once
// The collection reward popup: counts and saves each find of the region and shows it. Twenty
// counters (fabrics, animal blueprints, memories and caves in each of the five regions) and one of
// snakes for the whole game, each saved under its own name; a find outside the five regions is
// shown but not counted.

#include "characters/fronts/RewardPopups.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class Image;
class RawImage;
class Text;
class Texture;
class Texture2D;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Fabric;

class FeedbackUIController : public RewardPopups {
    ENGINE_COMPONENT(FeedbackUIController, RewardPopups)
public:
    /// The kinds of find with a popup.
    enum class Kind { Fabric = 0, Animal = 1, Memory = 2, Cave = 3 };
    static constexpr int kKinds = 4;
    static constexpr int kRegions = 5;

    /// The panel: its picture and its three lines (set in the scene).
    engine::Ref<engine::RawImage> CollectableImage;
    engine::Ref<engine::Text> CollectableType;
    engine::Ref<engine::Text> CollectableName;
    engine::Ref<engine::Text> CollectableCount;
    /// The sound of a find and of a completed collection, per kind (set in the scene).
    std::shared_ptr<engine::AudioClip> CollectableFabricsSFX;
    std::shared_ptr<engine::AudioClip> CollectableCompleteFabricsSFX;
    std::shared_ptr<engine::AudioClip> CollectableAnimalsSFX;
    std::shared_ptr<engine::AudioClip> CollectableCompleteAnimalsSFX;
    std::shared_ptr<engine::AudioClip> CollectableMemoriesSFX;
    std::shared_ptr<engine::AudioClip> CollectableCompleteMemoriesSFX;
    std::shared_ptr<engine::AudioClip> CollectableCavesSFX;
    std::shared_ptr<engine::AudioClip> CollectableCompleteCavesSFX;
    /// Drop shadows behind the name line and the picture (set in the scene).
    engine::Ref<engine::Image> TextDrop;
    engine::Ref<engine::Image> ImageDrop;
    /// The pictures of a memory and of a cave (set in the scene).
    std::shared_ptr<engine::Texture2D> MemoryTexture;
    std::shared_ptr<engine::Texture2D> CaveTexture;
    /// The totals per region: Meadows, Pink Hills, Beach, Jungle, Desert.
    int CollectableMeadowsFabrics = 30, CollectableMeadowsAnimals = 5, CollectableMeadowsMemories = 5,
        CollectableMeadowsCaves = 3;
    int CollectablePinkHillsFabrics = 30, CollectablePinkHillsAnimals = 5, CollectablePinkHillsMemories = 5,
        CollectablePinkHillsCaves = 3;
    int CollectableBeachFabrics = 28, CollectableBeachAnimals = 4, CollectableBeachMemories = 5,
        CollectableBeachCaves = 3;
    int CollectableJungleFabrics = 30, CollectableJungleAnimals = 4, CollectableJungleMemories = 5,
        CollectableJungleCaves = 3;
    int CollectableDesertFabrics = 29, CollectableDesertAnimals = 3, CollectableDesertMemories = 5,
        CollectableDesertCaves = 3;
    int CollectableAllSnakes = 5;
    /// The counters, each saved under its own name.
    int fabricsFoundMeadows = 0, animalsFoundMeadows = 0, memoriesFoundMeadows = 0, cavesFoundMeadows = 0;
    int fabricsFoundPinkHills = 0, animalsFoundPinkHills = 0, memoriesFoundPinkHills = 0,
        cavesFoundPinkHills = 0;
    int fabricsFoundBeach = 0, animalsFoundBeach = 0, memoriesFoundBeach = 0, cavesFoundBeach = 0;
    int fabricsFoundJungle = 0, animalsFoundJungle = 0, memoriesFoundJungle = 0, cavesFoundJungle = 0;
    int fabricsFoundDesert = 0, animalsFoundDesert = 0, memoriesFoundDesert = 0, cavesFoundDesert = 0;
    int snakesFound = 0;

    /// A fabric learnt by scanning.
    void OnCollectNewFabric(FabricDefinition* _newFabric) override;
    /// A blueprint animal, a memory, a cave; an empty name hides the popup's name line.
    void OnCollectNewAnimal(std::string _animalName, std::shared_ptr<engine::Texture2D> _texture) override;
    void OnCollectNewMemory(std::string _memoryName) override;
    void OnCollectNewCave(std::string _caveName) override;
    /// A found snake: counted and saved, no popup.
    void OnCollectNewSnake() override;
    /// Reads the 21 counters from the game store (0 when absent).
    void LoadSaves();
    /// The current region's counter and total of a kind; 0 outside the five regions.
    int GetCurrentCount(Kind kind) const;
    int GetTotalCount(Kind kind) const;
    int GetCurrentFabricCount() const { return GetCurrentCount(Kind::Fabric); }
    int GetTotalFabricCount() const { return GetTotalCount(Kind::Fabric); }
    int GetCurrentAnimalCount() const { return GetCurrentCount(Kind::Animal); }
    int GetTotalAnimalCount() const { return GetTotalCount(Kind::Animal); }
    int GetCurrentMemoryCount() const { return GetCurrentCount(Kind::Memory); }
    int GetTotalMemoryCount() const { return GetTotalCount(Kind::Memory); }
    int GetCurrentCaveCount() const { return GetCurrentCount(Kind::Cave); }
    int GetTotalCaveCount() const { return GetTotalCount(Kind::Cave); }
    /// Stores the current region's counter of a kind (nothing outside the five regions), or the
    /// snakes' counter.
    void SaveFabricCount() { SaveCount(Kind::Fabric); }
    void SaveAnimalCount() { SaveCount(Kind::Animal); }
    void SaveMemoryCount() { SaveCount(Kind::Memory); }
    void SaveCaveCount() { SaveCount(Kind::Cave); }
    void SaveSnakeCount();

    static void Reflect(engine::TypeBuilder<FeedbackUIController>& t);

protected:
    void Start() override;

private:
    /// The current region's index (0 Meadows … 4 Desert), or -1 outside them.
    static int CurrentRegion();
    /// The counter of a kind in a region (0 Meadows … 4 Desert).
    template <class Self>
    static auto& CounterOf(Self& self, Kind kind, int region);
    int Total(Kind kind, int region) const;
    void SaveCount(Kind kind);
    void Collect(Kind kind, const std::string& name, std::shared_ptr<engine::Texture> picture);
};

} // namespace brisal

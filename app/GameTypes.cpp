/*
 * Chains the registration functions, the engine's first and then one for each game folder, and
 * keeps no state itself; a new folder's types need their call added here.
 */
#include "app/GameTypes.h"

#include "abilities/AbilitiesTypes.h"
#include "characters/CharactersTypes.h"
#include "core/CoreTypes.h"
#include "creature/CreatureTypes.h"
#include "encounters/EncountersTypes.h"
#include "engine/core/EngineTypes.h"
#include "puzzles/PuzzlesTypes.h"

namespace brisal {

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    RegisterCoreTypes();
    RegisterCharactersTypes();
    RegisterAbilitiesTypes();
    RegisterCreatureTypes();
    RegisterPuzzlesTypes();
    RegisterEncountersTypes();
}

} // namespace brisal

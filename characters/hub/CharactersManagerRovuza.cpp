// Rovuza's side of the characters hub: its three abilities (activate, big light, scan), the
// tutorial's knitting-machine entry, its pointing and idle look, and its poses in the machines.

#include "characters/hub/CharactersManager.h"

namespace brisal {

void CharactersManager::OnUseAbilityRovuza(E_RovuzaAbility) {}

void CharactersManager::OnActivate() {}

void CharactersManager::OnBigLight() {}

void CharactersManager::EnableBigLight() {}

void CharactersManager::SemiEnableBigLight() {}

void CharactersManager::DisableBigLight() {}

void CharactersManager::OnScanObject() {}

void CharactersManager::ResetScanner() {}

void CharactersManager::OnTutorialActivate() {}

void CharactersManager::OnTutorialDeactivate() {}

void CharactersManager::OnSetupAbilitiesRovuza() {}

void CharactersManager::UpdateBigLight() {}

void CharactersManager::UpdateScanning() {}

void CharactersManager::UpdateRovuzaRotating() {}

void CharactersManager::OnEnteredKnittingMachine() {}

void CharactersManager::OnEnteredBluePrintMachine() {}

void CharactersManager::OnEnteredMemoryMachine() {}

void CharactersManager::OnEnteredMagnetMachine() {}

void CharactersManager::OnExitKnittingMachine() {}

void CharactersManager::OnExitBluePrintMachine() {}

void CharactersManager::OnExitMemoryMachine() {}

void CharactersManager::OnExitMagnetMachine() {}

} // namespace brisal

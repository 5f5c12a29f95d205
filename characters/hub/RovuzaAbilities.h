#pragma once
// Rovuza's abilities, owned by the characters hub: activate (the machines near Reduze), the big
// light and the scan, and the tutorial's knitting-machine entry. Their fields (the big light's
// build-up, the scan's target, times and colours) are the hub's own; this helper does the work.

#include "core/common/E_ReduzeAbility.h"

namespace brisal {

class CharactersManager;
class ScanWave;

class RovuzaAbilities {
public:
    explicit RovuzaAbilities(CharactersManager& hub) : hub_(hub) {}
    RovuzaAbilities(const RovuzaAbilities&) = delete;
    RovuzaAbilities& operator=(const RovuzaAbilities&) = delete;

    /// Runs one of Rovuza's abilities; activate arms the 5 s watchdog.
    void OnUseAbilityRovuza(E_RovuzaAbility _ability);
    /// Opens the first machine among the Rovuza ability objects near Reduze.
    void OnActivate();
    /// The tutorial's entry into the knitting machine and its exit.
    void OnTutorialActivate();
    void OnTutorialDeactivate();
    /// Appends Rovuza's three ability records.
    void OnSetupAbilitiesRovuza();

    /// Toggles the big light; its look and state on, the look alone (in machines), off.
    void OnBigLight();
    void EnableBigLight();
    void SemiEnableBigLight();
    void DisableBigLight();
    /// Starts a scan of the first scan target near Reduze; ResetScanner ends it.
    void OnScanObject();
    void ResetScanner();

    /// The per-frame steps, in the hub's frame order.
    void UpdateBigLight();
    void UpdateScanning();

    /// The scan effect: the one found at creation, else the one on the current main camera.
    ScanWave* ScanEffect();

private:
    /// The first failure of a scan: the effect off, the target released, the failure sound.
    void FailScan();
    /// Every big-light object listed near Reduze answers once.
    void ActivateBigLightObjects();
    /// Shows or hides the BigLight buttons' toggle marks.
    void ToggleBigLightButtons(bool value);
    /// Enables or disables Rovuza's spot light.
    void SetMainLightEnabled(bool value) const;

    CharactersManager& hub_;
};

} // namespace brisal

#include "creature/magnet/MagnetMachine.h"

#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MagnetMachine)

namespace {
const engine::Name kAutoQuit("AutoQuit");
} // namespace

void MagnetMachine::Reflect(engine::TypeBuilder<MagnetMachine>& t) {
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(AudioObject);
    ENGINE_HANDLER(OnIsPowered);
    ENGINE_HANDLER(OnActivate);
    ENGINE_HANDLER(OnPressedLeft);
    ENGINE_HANDLER(OnPressedRight);
    ENGINE_HANDLER(OnPressedCurrent);
    ENGINE_HANDLER(OnPressedCancel);
    ENGINE_HANDLER(AutoQuit);
}

void MagnetMachine::Start() {
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
}

void MagnetMachine::OnIsPowered(bool _powered) {
    if (_powered)
        GotPower = true;
}

void MagnetMachine::OnActivate() {
    MachineActive = true;
    stingerPosition = 0;
    if (GotPower)
        return;
    MachineActive = false;
    // The narration's length times the quit, also when no voice can be played.
    const bool narrated = AudioObject && AudioObject->AudioClip;
    if (narrated)
        AudioFileObjectClass::PlayNarration(AudioObject.get(), "MagnetMachine");
    else
        LogError("field 'AudioObject' has no narration clip: an unpowered machine sends Reduze out at once");
    CancelInvoke(kAutoQuit);
    Invoke(kAutoQuit, narrated ? AudioObject->AudioClip->length() : 0.0f);
}

void MagnetMachine::OnPressedLeft() {
    if (MachineActive && stingerPosition > 0)
        --stingerPosition;
}

void MagnetMachine::OnPressedRight() {
    if (MachineActive && stingerPosition < kArms - 1)
        ++stingerPosition;
}

// Pressing flips the switches near the arm: that comes with the puzzle's switches.
void MagnetMachine::OnPressedCurrent() {}

void MagnetMachine::OnPressedCancel() {
    MachineActive = false;
    CancelInvoke(kAutoQuit);
}

void MagnetMachine::AutoQuit() {
    if (UIManager::Instance)
        UIManager::Instance->OnForceExitMagnetMachine();
}

} // namespace brisal

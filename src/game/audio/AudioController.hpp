#pragma once
// A second audio component with fixed sources given by the scene: a main audio it starts on
// its first frame and three effect sources, worked only through its methods (it hears no
// event). The game's own sound runs through FxManager and SoundtrackManager, so no scene of
// the game carries one: its main audio would play a second music over the soundtrack. It is
// there for scene data that wants sources driven by direct calls, such as buttons bound to it.

#include "host/Component.hpp"

namespace host {
class AudioSource;
}

class AudioController : public host::Component {
public:
    inline static AudioController* instance = nullptr;

    host::AudioSource* mainAudio = nullptr;
    host::AudioSource* effectFilled = nullptr;
    host::AudioSource* effectStar = nullptr;
    host::AudioSource* effectCashRegister = nullptr;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void LowVolume();
    void NormalizeVolume();
    void MuteMainAudio();
    void FillGlass(int flavor);
    void FullGlass(int flavor);
    void MuteFilled();
    void PlayStar();
    void StopStar();
    void CashRegister();
};

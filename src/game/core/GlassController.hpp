#pragma once
// A glass of the dispensing scene: travels along the track, stops under each machine, fills a
// layer per flavour in hundredths of a litre and shows the overflow of the flavour that spills.

#include <string_view>
#include <vector>

#include "game/audio/FxManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"
#include "host/Task.hpp"

namespace host {
class Element;
class Image;
}  // namespace host

class GlassController : public host::Component {
public:
    using DelegateGlassController = void(int flavor);
    using FinishSmoothies = void();
    using FxSoundsCriptexDelegate = void(FxManager::soundsAvailable fxSound);

    inline static host::Event<int> fillGlass;
    inline static host::Event<int> fullGlass;
    inline static host::Event<> showMessage;
    inline static host::Event<> finishSmoothies;
    inline static host::Event<FxManager::soundsAvailable> FxSound;
    inline static host::Event<FxManager::soundsAvailable> FxSoundStop;

    // Tags of the trigger areas the glass stops at: under machine n ("flavor" n), the end.
    static constexpr std::string_view kPourTag = "flavor";
    static constexpr std::string_view kFinishTag = "Finish";

    std::vector<host::Image*> glassesOfFlavors;
    std::vector<host::Element*> spilledOfFlavor;
    host::Element* measure = nullptr;
    bool stopGlass = false;
    int flavor = 0;
    float quantity = 0;
    float translation = 0;

    void onStart() override;
    void onUpdate() override;
    void onTrigger(host::Element& other) override;

    // The fill step per hundredth of a litre for a glass sized for `goal`.
    static float QuantityFor(float goal);

private:
    // Under the machine of the flavour poured next, or the end of the track.
    host::Element* nextStop() const;
    host::Task FilledGlass(int f);
    host::Task ShowMessage();
};

#pragma once
// The language flags' handlers: each asks for its language and tells the loader to switch.
// Availability is not checked here; unavailable flags are hidden by PositionFlags.

#include "game/languages/ReadLanguage.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

class ChangeLanguage : public host::Component {
public:
    using ChangeLang = void();

    inline static host::Event<> Changing;

    void ActiveSpanish();
    void ActiveEnglish();
    void ActivePortugues();
    void ActiveFrances();
    void ActiveTzeltal();
    void ActiveNahuatl();
    void ActiveChangeLang();

private:
    void request(ReadLanguage::Languages chosen);
};

#pragma once
// Which of the six languages this build offers, read from the availability file on creation.

#include <boost/describe.hpp>
#include <string>

#include "host/Component.hpp"

// The availability file's record: one flag per language, every language offered unless it says no.
struct _AvailableLanguages {
    bool English = true;
    bool Spanish = true;
    bool Portuguese = true;
    bool French = true;
    bool Nahuatl = true;
    bool Tzeltal = true;
};
BOOST_DESCRIBE_STRUCT(_AvailableLanguages, (), (English, Spanish, Portuguese, French, Nahuatl, Tzeltal))

class AvailableLanguage : public host::Component {
public:
    static constexpr const char* kResource = "languages/AvailableLanguages";

    std::string languageAvailables = kResource;  // text resource, scene data

    inline static _AvailableLanguages _dataAv;

    void onCreate() override;
};

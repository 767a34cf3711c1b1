#pragma once
// On iPhones the registration asks no age: the age field goes, holding "0", and the security
// answer's field stretches over its place to 20 px from the right edge of their parent.

#include "host/Component.hpp"

namespace host {
class InputField;
}

namespace Orvex::Framework::UI {

class AgeFieldBehaviour : public host::Component {
public:
    static constexpr float kRightMargin = 20;

    host::InputField* ageField = nullptr;
    host::InputField* recoverPasswordAnswerField = nullptr;

    void onEnable() override;
};

}  // namespace Orvex::Framework::UI

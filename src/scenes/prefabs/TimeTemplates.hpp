#pragma once
// An attempt's clocks and customers: "Prefabs/Time" (the schedule, three customer places and
// their patience clocks) and the customers "Prefabs/Customer0" to "Prefabs/Customer3", stored
// hidden until they arrive.

#include <string>
#include <string_view>

namespace host {
class Element;
class Host;
}  // namespace host

class TimeTemplates {
public:
    static constexpr std::string_view kTime = "Prefabs/Time";
    static constexpr std::string_view kCustomerPrefix = "Prefabs/Customer";
    // The second of the attempt's clock at which each slot's customer arrives; further apart than
    // the longest tick, so two waiting customers never run out on the same tick.
    static constexpr int kAppearance[] = {0, 15, 30};
    // Canvas x of the three places, and the y the customers stand at.
    static constexpr float kPlaceX[] = {-400, 0, 400};
    static constexpr float kPlaceY = 70;

    static std::string CustomerPath(int number) { return std::string(kCustomerPrefix) + std::to_string(number); }
    // The sprite of customer template `number` in `look`; "_angry" and "_face" follow it for the others.
    static std::string PictureOf(int number, int look) {
        return "customer" + std::to_string(number) + "_" + std::to_string(look);
    }

    static void Register(host::Host& host);
    static void BuildTime(host::Element& root);
    static void BuildCustomer(host::Element& root, int number);
};

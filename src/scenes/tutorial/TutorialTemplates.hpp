#pragma once
// The tutorial's pieces by path ("Tutorial/..."): its three customers, their example clocks and
// the arrow at them, the example order cloud, the example sliders, and the example machines.
// Every piece spans the whole canvas, so it is placed in canvas coordinates whatever it sits in.

#include <string_view>

namespace host {
class Element;
class Host;
}  // namespace host

class TutorialTemplates {
public:
    static constexpr std::string_view kCustomer0 = "Tutorial/Customer0";
    static constexpr std::string_view kCustomer1 = "Tutorial/Customer1";
    static constexpr std::string_view kCustomer2 = "Tutorial/Customer2";
    static constexpr std::string_view kTime = "Tutorial/TimeTutorial";
    static constexpr std::string_view kTimeArrow = "Tutorial/TimeArrow";
    static constexpr std::string_view kCloud = "Tutorial/CloudTutorial";
    static constexpr std::string_view kSliders = "Tutorial/SlidersTutorial";
    static constexpr std::string_view kDispatchers = "Tutorial/DispatchersTutorial";

    static void Register(host::Host& host);

    static void BuildCustomer(host::Element& root, int customer);
    static void BuildTime(host::Element& root);
    static void BuildTimeArrow(host::Element& root);
    static void BuildCloud(host::Element& root);
    static void BuildSliders(host::Element& root);
    static void BuildDispatchers(host::Element& root);
};

#pragma once
// A label of the order scenes, chosen by its element's tag: the goal amount and word ("Goal")
// or the order's fractions with the hidden one as "?" ("Orders").

#include <string>
#include <vector>

#include "host/Component.hpp"

namespace host {
class Text;
}

class UpdateGoal : public host::Component {
public:
    struct Fraction {
        float numDecimal = 0;
        std::string numFraction;
    };

    host::Text* goal = nullptr;
    host::Text* txtGoal = nullptr;
    std::vector<host::Text*> orders;
    std::vector<Fraction> fraction;

    void onStart() override;
};

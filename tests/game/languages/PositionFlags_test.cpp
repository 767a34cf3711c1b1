// The flags of the available languages move into the slots that keep the options view balanced.

#include "game/languages/PositionFlags.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/languages/AvailableLanguage.hpp"
#include "game/support/GameState.hpp"
#include "host/Button.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

// Each case switches a set of languages on, builds six flag buttons in a row and lets one frame
// place them. A flag is then judged by whether it is active and by its x position, which stands
// for its slot.
struct Case {
    std::array<bool, 6> offered;  // in flag order: Spanish, English, Portuguese, French, Tzeltal, Nahuatl
    std::vector<int> slots;       // slot of each flag, -1 hidden
};

using PositionFlagsTest = testsupport::GameTest;

TEST_F(PositionFlagsTest, TheAvailableFlagsTakeTheirSlots) {
    const Case cases[] = {
        {{true, true, true, true, true, true}, {0, 1, 2, 3, 4, 5}},      // nothing moves
        {{true, true, true, true, false, false}, {0, 2, 3, 5, -1, -1}},  // without Tzeltal and Nahuatl
        {{true, true, true, true, true, false}, {0, 1, 2, 3, 5, -1}},
        {{false, true, false, true, false, true}, {-1, 0, -1, 1, -1, 2}},
        {{true, false, false, false, false, true}, {0, -1, -1, -1, -1, 2}},
        {{false, false, false, false, false, true}, {-1, -1, -1, -1, -1, 1}},
        {{false, false, false, false, false, false}, {-1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (bool on : c.offered) trace += on ? '1' : '0';
        SCOPED_TRACE(trace);
        host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
        // Designated initialisers have to follow the member order of the struct, which is not the
        // flag order; hence the indices 1, 0, 2, 3, 5, 4.
        AvailableLanguage::_dataAv = {.English = c.offered[1],
                                      .Spanish = c.offered[0],
                                      .Portuguese = c.offered[2],
                                      .French = c.offered[3],
                                      .Nahuatl = c.offered[5],
                                      .Tzeltal = c.offered[4]};
        host::Element& view = headless.host().createElement("Flags");
        auto& layout = view.add<PositionFlags>();
        for (std::size_t i = 0; i < 6; ++i) {
            host::Element& flag = view.addChild("flag" + std::to_string(i));
            // Flag i starts in slot i at x = 100 * i. With the last two languages off, English has
            // to go from slot 1 to slot 2, so from 100 to 200.
            flag.setLocalPosition({100.0f * static_cast<float>(i), 0});
            layout.FlagButtons[i] = &flag.add<host::Button>();
        }
        headless.frame();
        for (std::size_t i = 0; i < 6; ++i) {
            const host::Element& flag = layout.FlagButtons[i]->element();
            EXPECT_EQ(flag.activeSelf(), c.slots[i] >= 0) << "flag " << i;
            if (c.slots[i] >= 0) {
                // Exact comparison works because these small multiples of 100 have exact float
                // values. Hidden flags are skipped, as their position has no meaning.
                EXPECT_EQ(flag.localPosition().x, 100.0f * static_cast<float>(c.slots[i])) << "flag " << i;
            }
        }
    }
}

}  // namespace

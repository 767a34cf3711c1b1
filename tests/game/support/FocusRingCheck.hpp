#pragma once
// Whether the last frame drew the keyboard's focus ring around the focused control and around
// nothing else.

#include <gtest/gtest.h>

#include "host/DrawList.hpp"
#include "host/Element.hpp"
#include "host/EventSystem.hpp"
#include "host/Host.hpp"
#include "host/Widget.hpp"

namespace testsupport {

inline ::testing::AssertionResult ringOnFocus(host::Host& host) {
    const host::Widget* w = host.eventSystem().selected();
    if (!w) return ::testing::AssertionFailure() << "nothing has the focus";
    int bands = 0;
    for (const host::DrawItem& item : host.drawList().items()) {
        if (!item.focusRing) continue;
        if (item.element != &w->element())
            return ::testing::AssertionFailure() << "a ring around " << item.element->name();
        ++bands;
    }
    if (bands == 0) return ::testing::AssertionFailure() << "no ring around " << w->element().name();
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport

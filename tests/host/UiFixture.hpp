#pragma once
// A real host in a fresh data folder, with helpers to build widgets on the canvas and to play
// input through the host's queue one frame at a time.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Button.hpp"
#include "host/DrawList.hpp"
#include "host/Element.hpp"
#include "host/EventSystem.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Text.hpp"
#include "support/TempFolder.hpp"

namespace uitest {

class UiFixture : public ::testing::Test {
public:
    UiFixture()
        : host_(std::make_unique<host::Host>(host::HostOptions{.dataFolder = dataFolder_.path(), .echoLog = false})) {}

    host::Host& h() { return *host_; }
    host::EventSystem& events() { return host_->eventSystem(); }
    void frame() { host_->step(1.0f / 60.0f); }

    // An element whose rectangle is centred on `center` (canvas pixels).
    host::Element& box(std::string name, host::Vec2 center, host::Vec2 size = {100, 60},
                       host::Element* parent = nullptr) {
        host::Element& e = host_->createElement(std::move(name), parent);
        const host::Vec2 origin = parent ? parent->worldPosition() : host::Vec2{};
        e.setLocalPosition(center - origin);
        e.setSize(size);
        return e;
    }
    // A button as scenes build it: an image, the button, and a label child.
    host::Button& button(std::string name, host::Vec2 center, std::vector<std::string>* clicks,
                         host::Element* parent = nullptr, host::Vec2 size = {100, 60}) {
        host::Element& e = box(name, center, size, parent);
        e.add<host::Image>();
        auto& b = e.add<host::Button>();
        if (clicks) b.onClick.join(this, [clicks, name] { clicks->push_back(name); });
        box("Label", center, size, &e).add<host::Text>().setText(name);
        return b;
    }

    void press(host::Vec2 p) { push(host::InputEvent::Kind::PointerDown, p); }
    void move(host::Vec2 p) { push(host::InputEvent::Kind::PointerMove, p); }
    void release(host::Vec2 p) { push(host::InputEvent::Kind::PointerUp, p); }
    // Press and release within one frame.
    void click(host::Vec2 p) {
        queue(host::InputEvent::Kind::PointerDown, p);
        queue(host::InputEvent::Kind::PointerUp, p);
        frame();
    }
    void key(host::Key k, bool shift = false) {
        host::InputEvent down{.kind = host::InputEvent::Kind::KeyDown, .key = k, .shift = shift};
        host::InputEvent up{.kind = host::InputEvent::Kind::KeyUp, .key = k, .shift = shift};
        host_->input().push(down);
        host_->input().push(up);
        frame();
    }
    void type(std::string utf8) {
        host_->input().push(host::InputEvent{.kind = host::InputEvent::Kind::Text, .text = std::move(utf8)});
        frame();
    }

    // What the last frame drew.
    std::vector<std::string> drawnTexts() const {
        std::vector<std::string> out;
        for (const auto& item : host_->drawList().items())
            if (item.kind == host::DrawItem::Kind::Text) out.push_back(item.text);
        return out;
    }
    // Position in the draw list of the first item of the element, or -1.
    std::ptrdiff_t drawIndexOf(const host::Element& e) const {
        const auto& items = host_->drawList().items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].element == &e) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    const host::DrawItem* drawnItemOf(const host::Element& e) const {
        for (const auto& item : host_->drawList().items())
            if (item.element == &e) return &item;
        return nullptr;
    }

private:
    void queue(host::InputEvent::Kind kind, host::Vec2 p) {
        host_->input().push(host::InputEvent{.kind = kind, .position = p});
    }
    void push(host::InputEvent::Kind kind, host::Vec2 p) {
        queue(kind, p);
        frame();
    }

    // Declared first so the host is gone before its folder is removed.
    testsupport::TempFolder dataFolder_{"ui-test"};
    std::unique_ptr<host::Host> host_;
};

}  // namespace uitest

#pragma once
// Stands in for the web page that hosts the browser build: records every call the game makes to
// it, and is connected for as long as it lives.

#include <string>
#include <vector>

#include "game/bridges/HostPage.hpp"

namespace gametest {

class FakePage : public HostPage::Page {
public:
    struct Call {
        std::string function;
        std::vector<HostPage::Argument> arguments;
    };

    FakePage() { HostPage::Connect(this); }
    ~FakePage() override { HostPage::Connect(nullptr); }
    FakePage(const FakePage&) = delete;
    FakePage& operator=(const FakePage&) = delete;

    void call(const std::string& function, const std::vector<HostPage::Argument>& arguments) override {
        calls.push_back({function, arguments});
    }

    std::vector<Call> calls;
};

}  // namespace gametest

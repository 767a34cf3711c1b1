// Web addresses the companion opens in the browser (store links, terms, recommendations):
// only http and https, one address, handed over unchanged.

#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.hpp"
#include "host/Platform.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::textOf(data, size);
    // Both statics outlive one input, so `opened` is cleared on each call; being static also lets
    // the lambda use it without a capture.
    static host::Platform platform;
    static std::vector<std::string> opened;
    opened.clear();
    platform.setUrlOpener([](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const bool taken = platform.openUrl(input);
    // A taken address needs exactly one opener call, a refused one none.
    fuzz::expect(taken == !opened.empty() && opened.size() <= 1,
                 "the opener was asked other than once for a taken address", input);
    if (!taken) return 0;
    fuzz::expect(opened.front() == input, "the address handed over is another", input);
    std::string scheme(input.substr(0, 8));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    fuzz::expect(
        (scheme.starts_with("https://") && input.size() > 8) || (scheme.starts_with("http://") && input.size() > 7),
        "an address of another scheme was opened", input);
    // The cast keeps UTF-8 bytes of 0x80 and above from counting as negative, and so as control
    // characters.
    fuzz::expect(std::none_of(input.begin(), input.end(),
                              [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }),
                 "an address with a space or control character was opened", input);
    return 0;
}

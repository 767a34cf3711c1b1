#include "host/HttpCommon.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string curlEscaped(const std::string& text) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    char* escaped = curl_easy_escape(curl.get(), text.data(), static_cast<int>(text.size()));
    std::string result = escaped;
    curl_free(escaped);
    return result;
}

// The browser build has no curl: the service must still get the very bytes the desktop sent.
TEST(HttpCommonTest, FormsAreEscapedAsLibcurlEscapesEveryByte) {
    std::string everyByte;
    for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
    const std::string escaped = curlEscaped(everyByte);

    EXPECT_EQ(host::encodeForm({{everyByte, everyByte}, {"", ""}, {"a b", "x~y"}}),
              escaped + "=" + escaped + "&=&a%20b=x~y");
    EXPECT_EQ(host::encodeForm({}), "");
}

}  // namespace

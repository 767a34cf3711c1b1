// How the service reads a client's form body.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "service/UrlEncodedForm.hpp"

namespace {

using service::UrlEncodedForm;

TEST(UrlEncodedForm, ReadsFieldsByNameDecodingEscapesAndPluses) {
    const auto form = UrlEncodedForm::parse("us=Ana+Mar%C3%ADa&ps=a%26b%3Dc&empty=&bare&&us=second");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->field("us"), "Ana María");  // the first of a repeated name
    EXPECT_EQ(form->field("ps"), "a&b=c");
    EXPECT_EQ(form->field("empty"), "");
    EXPECT_EQ(form->field("bare"), "");
    EXPECT_EQ(form->field("missing"), std::nullopt);
    EXPECT_EQ(form->filled("empty"), std::nullopt);
    EXPECT_EQ(form->filled("us"), "Ana María");
    EXPECT_TRUE(UrlEncodedForm::parse(""));
}

TEST(UrlEncodedForm, RefusesABodyThatIsNotAWellFormedForm) {
    const char* const broken[] = {
        "us=%",          // an escape cut short
        "us=%4",         //
        "us=%zz",        // not hexadecimal
        "us=%C3",        // half a UTF-8 letter
        "us=%FF%FE",     // bytes no UTF-8 text holds
        "us=%ED%A0%80",  // a UTF-16 surrogate written as UTF-8
        "%C0%AF=x",      // an overlong slash in a name
    };
    for (const char* body : broken) EXPECT_FALSE(UrlEncodedForm::parse(body)) << body;
}

}  // namespace

/*
 * Checks Base64Encode and Base64Decode against the standard test vectors and round-trips every
 * prefix of a string that holds each byte value once. It also expects Base64Decode to return
 * nullopt for any text other than the one canonical padded form.
 */
#include "platform/logic/Base64Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64TextTest, StandardVectorsBothWays) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
        {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64Encode(bytes), text);
        EXPECT_EQ(Base64Decode(text), std::optional<std::string>(bytes)) << text;
    }
}

TEST(Base64TextTest, EveryByteValueRoundTripsAtEveryLength) {
    std::string all;
    // Bytes run from 255 down to 0, so the prefixes from 0 to 256 bytes meet every byte value in
    // every padding case.
    for (int i = 0; i < 256; ++i) all += static_cast<char>(255 - i);
    for (size_t len = 0; len <= all.size(); len += 1) {
        std::string part = all.substr(0, len);
        EXPECT_EQ(Base64Decode(Base64Encode(part)), std::optional<std::string>(part)) << len;
    }
}

TEST(Base64TextTest, RejectsEverythingButTheOneCanonicalForm) {
    for (const char* bad : {"Zg=", "Zg", "Zg=a", "Z===", "====", "Zh==", "Zm9=", "Zm=v",
                            "Zm9v\n", " Zm9v", "Zm9v====", "Zg==Zm9v", "Zm9-", "Zm9_"}) {
        EXPECT_EQ(Base64Decode(bad), std::nullopt) << bad;
    }
}

}  // namespace

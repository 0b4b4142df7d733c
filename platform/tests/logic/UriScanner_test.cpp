/*
 * Tests the URI scanner on single lines. FindUris returns matches as byte start and length into
 * the line, and the test slices them out and compares them in order with the expected texts.
 * TargetFor turns a matched text of a given kind into a link target.
 */
#include "platform/logic/UriScanner.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* line;
    std::vector<std::string> uris;  // the matched texts, in order
};

class UriScannerTest : public ::testing::TestWithParam<Case> {};

TEST_P(UriScannerTest, FindsExactlyTheUris) {
    const Case& c = GetParam();
    std::string_view line = c.line;
    std::vector<std::string> found;
    for (const auto& m : uri::FindUris(line)) found.emplace_back(line.substr(m.start, m.length));
    EXPECT_EQ(found, c.uris) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UriScannerTest,
    ::testing::Values(
        Case{"see http://example.com/a?b=1 now", {"http://example.com/a?b=1"}},
        Case{"HTTPS://Example.com.", {"HTTPS://Example.com"}},
        Case{"(ftp://host/file), gopher://g", {"ftp://host/file", "gopher://g"}},
        Case{"mailto:a@b.jp news:comp.lang nntp://n telnet://t wais://w prospero://p",
             {"mailto:a@b.jp", "news:comp.lang", "nntp://n", "telnet://t", "wais://w",
              "prospero://p"}},
        Case{"go to www.example.co.jp/path today", {"www.example.co.jp/path"}},
        Case{"www.nothing", {}},
        Case{"mail taro.yamada@example.ne.jp, please", {"taro.yamada@example.ne.jp"}},
        Case{"a@b and @c.com and x@y", {}},
        Case{"http: alone and xhttp://no", {}},
        Case{"\xe6\x97\xa5http://jp.example/\xe6\x9c\xac", {"http://jp.example/"}},
        Case{"", {}}));

TEST(UriTarget, BareFormsGetTheirScheme) {
    EXPECT_EQ(uri::TargetFor("a@b.jp", uri::Kind::Mail), "mailto:a@b.jp");
    EXPECT_EQ(uri::TargetFor("www.x.jp", uri::Kind::Www), "http://www.x.jp");
    // A text that already has a scheme is returned unchanged.
    EXPECT_EQ(uri::TargetFor("ftp://h", uri::Kind::Scheme), "ftp://h");
}

}  // namespace

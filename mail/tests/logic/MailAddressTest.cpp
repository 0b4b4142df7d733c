/*
 * Checks CheckMailAddress against a table of addresses, each with the single fault it must report
 * and, for two kinds of fault, the character at fault. The check accepts loose forms: doubled dots
 * in the local part, a host with no dot, an address literal and a quoted local part. It rejects
 * non-ASCII bytes, blanks, control characters, a lone angle bracket, a second @, a missing part on
 * either side, bad domain characters or dots, and lengths over 254.
 */
#include "mail/logic/MailAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using mail::AddressFault;

TEST(CheckMailAddress, Table) {
    const struct {
        const char* what;
        std::string address;
        AddressFault fault;
        // Zero means the case names no character, and the loop then skips that check. Only the
        // LocalSpecial and DomainChar cases set it.
        char character = 0;
    } cases[] = {
        {"plain", "taro@example.jp", AddressFault::None},
        {"plus and dots", "first.last+tag@mail.example.co.jp", AddressFault::None},
        {"dots as mobile carriers gave them", "taro..@docomo.ne.jp", AddressFault::None},
        {"a host without dots", "root@localhost", AddressFault::None},
        {"an address literal", "u@[IPv6:::1]", AddressFault::None},
        {"quoted local part", "\"a@b\"@example.jp", AddressFault::None},
        {"empty", "", AddressFault::Empty},
        // Two that reached servers: raw Shift_JIS bytes, and an SMTP parameter after the address.
        {"Japanese", "\x83\x65\x83\x58\x83\x67@example.test", AddressFault::NotAscii},
        {"a parameter after it", "p@example.test> NOTIFY=NEVER", AddressFault::Blank},
        {"a bracket alone", "p@example.test>", AddressFault::AngleBracket},
        {"a line break", "a@b\r\nRCPT TO:<c@d>", AddressFault::Control},
        {"a tab", "a\t@b", AddressFault::Blank},
        {"two addresses", "a@x.jp,b@y.jp", AddressFault::TwoAts},
        {"no at", "example.jp", AddressFault::NoAt},
        {"nothing before", "@example.jp", AddressFault::NoLocalPart},
        {"nothing after", "a@", AddressFault::NoDomain},
        {"a comma before the at", "a,b@x.jp", AddressFault::LocalSpecial, ','},
        {"a parenthesis", "a(b)@x.jp", AddressFault::LocalSpecial, '('},
        {"a colon in the domain", "a@x.jp:25", AddressFault::DomainChar, ':'},
        {"dots at the end of the domain", "a@x.jp.", AddressFault::DomainDots},
        {"two dots in the domain", "a@x..jp", AddressFault::DomainDots},
        {"254 characters", std::string(64, 'l') + "@" + std::string(189, 'd'), AddressFault::None},
        {"255 characters", std::string(64, 'l') + "@" + std::string(190, 'd'), AddressFault::TooLong},
    };
    // The last two cases mark the length limit: 64 + 1 + 189 = 254 characters pass, and 64 + 1 +
    // 190 = 255 give TooLong.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const mail::AddressCheck check = mail::CheckMailAddress(c.address);
        EXPECT_EQ(check.fault, c.fault);
        // ok() must be true exactly when the fault is None, so callers may test either one.
        EXPECT_EQ(check.ok(), c.fault == AddressFault::None);
        if (c.character) EXPECT_EQ(check.character, c.character);
    }
}

}  // namespace

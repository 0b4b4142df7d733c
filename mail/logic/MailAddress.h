// Whether a mail address can go onto the wire: one mailbox (local part "@" domain) of
// printable ASCII, without blanks or angle brackets, that no SMTP command or header line
// can read as more than that one address.
#pragma once

#include <string_view>

namespace mail {

enum class AddressFault {
    None,
    Empty,
    NotAscii,       // a byte of 0x80 or above: full-width characters and the like
    Control,        // a control character
    Blank,          // a blank or a tab
    AngleBracket,   // "<" or ">"
    TooLong,        // more than 254 characters (RFC 5321's path of 256, brackets included)
    NoAt,
    TwoAts,         // more than one "@": more than one address
    NoLocalPart,    // nothing before the "@"
    NoDomain,       // nothing after it
    LocalSpecial,   // a character with a meaning in addresses before the "@", outside quotes
    DomainChar,     // a character that no domain name holds
    DomainDots,     // a domain name that starts or ends with "." or holds ".."
};

struct AddressCheck {
    AddressFault fault = AddressFault::None;
    char character = 0;  // LocalSpecial and DomainChar: the character

    bool ok() const { return fault == AddressFault::None; }
};

// Lenient where real addresses are: dots anywhere in the local part (as some Japanese
// mobile carriers gave out), a quoted local part, a domain without dots (localhost) or an
// address literal in brackets.
AddressCheck CheckMailAddress(std::string_view address);

}  // namespace mail

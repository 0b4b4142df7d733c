/*
 * Checks an address in a fixed order and returns the first fault found: empty, bytes of 0x80 or
 * above, blanks and control bytes, angle brackets, length, then the local part and last the
 * domain. So an over-long address holding a tab is reported as Blank, not TooLong. LocalSpecial
 * and DomainChar also carry the character at fault.
 */
#include "mail/logic/MailAddress.h"

namespace mail {

namespace {

constexpr std::size_t kMaxAddress = 254;

// ASCII letters and digits only, whatever the locale.
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// RFC 5322 atext and the dot.
bool IsLocalChar(char c) {
    // Dots are accepted anywhere here: leading, trailing or doubled.
    return IsAlnum(c) || c == '.' || std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

AddressCheck Fault(AddressFault fault, char c = 0) { return {fault, c}; }

AddressCheck CheckDomain(std::string_view domain) {
    if (domain.empty()) return Fault(AddressFault::NoDomain);
    if (domain.front() == '[') {  // an address literal: [192.0.2.1], [IPv6:::1]
        // "[]" or a literal without its closing bracket is reported as a bad '['.
        if (domain.size() < 3 || domain.back() != ']') return Fault(AddressFault::DomainChar, '[');
        // Inside the brackets only '[', ']' and '\' are refused; the literal is not otherwise
        // checked.
        for (char c : domain.substr(1, domain.size() - 2))
            if (c == '[' || c == ']' || c == '\\') return Fault(AddressFault::DomainChar, c);
        return {};
    }
    // Underscores pass along with letters, digits, hyphens and dots.
    for (char c : domain)
        if (!IsAlnum(c) && c != '-' && c != '.' && c != '_') return Fault(AddressFault::DomainChar, c);
    if (domain.front() == '.' || domain.back() == '.' || domain.find("..") != std::string_view::npos)
        return Fault(AddressFault::DomainDots);
    return {};
}

}  // namespace

AddressCheck CheckMailAddress(std::string_view address) {
    if (address.empty()) return Fault(AddressFault::Empty);
    for (char c : address) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80) return Fault(AddressFault::NotAscii);
    }
    for (char c : address) {
        if (c == ' ' || c == '\t') return Fault(AddressFault::Blank);
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return Fault(AddressFault::Control);
    }
    if (address.find_first_of("<>") != std::string_view::npos) return Fault(AddressFault::AngleBracket);
    if (address.size() > kMaxAddress) return Fault(AddressFault::TooLong);

    // The local part: a quoted string ("..." with \-escapes) or a run of atext and dots.
    std::size_t at = std::string_view::npos;
    std::string_view local;
    if (address.front() == '"') {
        // The scan skips the byte after each backslash, so an escaped quote does not close the
        // quotes; a backslash as the last byte runs past the end and counts as unclosed.
        std::size_t i = 1;
        while (i < address.size() && address[i] != '"') i += address[i] == '\\' ? 2 : 1;
        if (i >= address.size()) return Fault(AddressFault::LocalSpecial, '"');
        // The closing quote must be followed at once by '@': with no '@' after it the fault is
        // NoAt, with one further on it is a bad quote.
        if (i + 1 >= address.size() || address[i + 1] != '@')
            return address.find('@', i) == std::string_view::npos ? Fault(AddressFault::NoAt)
                                                                  : Fault(AddressFault::LocalSpecial, '"');
        at = i + 1;
        local = address.substr(0, at);
        // An '@' inside the quotes does not count; only a second one after the local part is
        // TwoAts.
        if (address.find('@', at + 1) != std::string_view::npos) return Fault(AddressFault::TwoAts);
    } else {
        at = address.find('@');
        if (at == std::string_view::npos) return Fault(AddressFault::NoAt);
        if (address.find('@', at + 1) != std::string_view::npos) return Fault(AddressFault::TwoAts);
        local = address.substr(0, at);
        if (local.empty()) return Fault(AddressFault::NoLocalPart);
        for (char c : local)
            if (!IsLocalChar(c)) return Fault(AddressFault::LocalSpecial, c);
    }
    // The quoted local part includes both quotes, so ""@host, whose local part has size 2, has
    // nothing inside.
    if (local.size() <= 2 && local.front() == '"') return Fault(AddressFault::NoLocalPart);
    return CheckDomain(address.substr(at + 1));
}

}  // namespace mail

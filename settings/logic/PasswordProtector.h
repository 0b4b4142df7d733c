// How the POP3 password is kept out of the settings file in clear.
//
// The window hands in an adapter over the per-user secret store; tests hand in a fake.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class PasswordProtector {
public:
    virtual ~PasswordProtector() = default;
    // The protected form of plain, one line of text; "" when it cannot be protected.
    virtual std::string Protect(std::string_view plain) = 0;
    // The clear text; nullopt when stored is not a protected form or cannot be opened.
    virtual std::optional<std::string> Reveal(std::string_view stored) = 0;
    // Whether stored looks protected, whether or not this user can open it.
    virtual bool IsProtectedForm(std::string_view stored) const = 0;
};

// A stand-in for the per-user secret store: "sealed:" + the text reversed, openable only
// while the key is "present".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/logic/PasswordProtector.h"

class FakeProtector : public PasswordProtector {
public:
    bool keyPresent = true;
    int protectCalls = 0;

    std::string Protect(std::string_view plain) override {
        ++protectCalls;
        if (!keyPresent) return {};
        return "sealed:" + std::string(plain.rbegin(), plain.rend());
    }
    std::optional<std::string> Reveal(std::string_view stored) override {
        if (!IsProtectedForm(stored) || !keyPresent) return std::nullopt;
        stored.remove_prefix(7);
        return std::string(stored.rbegin(), stored.rend());
    }
    bool IsProtectedForm(std::string_view stored) const override {
        return stored.starts_with("sealed:");
    }
};

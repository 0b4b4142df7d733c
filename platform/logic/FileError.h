// How the file layer words a failed system call for the caller's error text.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

// "<what> <path>: <system message for err>".
inline std::string ErrorText(std::string_view what, std::string_view path, int err) {
    std::string text(what);
    text.append(" ").append(path).append(": ").append(std::strerror(err));
    return text;
}

// The same into *error, when error is not null.
inline void SetError(std::string* error, std::string_view what, std::string_view path, int err) {
    if (error) *error = ErrorText(what, path, err);
}

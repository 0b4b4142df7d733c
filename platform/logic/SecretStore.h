// Protects a secret (the POP3 password) so that only this user can read it back.
//
// The protected form is one line of text, "qprot1:" followed by base64 of nonce,
// ciphertext and tag (AES-256-GCM). The key is 32 random bytes in "secret.key", a file
// of mode 0600 in a folder of mode 0700 that belongs to the user; a key file that others
// could read, or that is not ours, is refused rather than used.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class SecretStore {
public:
    // keyFolder: where secret.key lives; empty means $XDG_CONFIG_HOME/Quillora, or
    // ~/.config/Quillora when XDG_CONFIG_HOME is not set.
    explicit SecretStore(std::string keyFolder = {});

    // The protected form of plain; "" for "". When no usable key can be had, returns ""
    // (never the clear text) and LastError() says why.
    std::string Protect(std::string_view plain);

    // The clear text of a protected form; nullopt when stored is not in the protected form
    // or cannot be opened (another key, altered text, no usable key).
    std::optional<std::string> Reveal(std::string_view stored);

    // Whether stored has the protected form's prefix (whether or not it can be opened).
    static bool IsProtectedForm(std::string_view stored);

    const std::string& LastError() const { return lastError_; }
    const std::string& KeyFolder() const { return keyFolder_; }

    static std::string DefaultKeyFolder();

private:
    bool LoadKey(bool createIfMissing);

    std::string keyFolder_;
    std::string key_;  // 32 bytes once loaded
    std::string lastError_;
};

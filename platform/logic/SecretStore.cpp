/*
 * Protects secrets with AES-256-GCM under a per-user key kept in a file. Protect and Reveal both
 * go through LoadKey, which keeps the key in key_ after the first success. Only Protect may create
 * the folder and the key file; Reveal only reads. Each failure leaves its reason in lastError_.
 */
#include "platform/logic/SecretStore.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <openssl/evp.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/logic/Base64Text.h"
#include "platform/logic/FileError.h"

namespace {

// Also fed to GCM as associated data, so a sealed blob opens only under this same prefix.
constexpr std::string_view kPrefix = "qprot1:";
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

bool RandomBytes(unsigned char* out, size_t n) {
    while (n > 0) {
        ssize_t got = ::getrandom(out, n, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

// The folder must be ours and closed to others; otherwise someone else could swap the key.
bool EnsurePrivateFolder(const std::string& folder, std::string* error) {
    // Creates each ancestor in turn with mode 0700, starting after the leading "/". For "/a/b/c"
    // it tries "/a", then "/a/b", then the whole path once find returns npos. Steps that already
    // exist are accepted as they are.
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        std::string step = folder.substr(0, slash);
        if (!step.empty() && ::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = ErrorText("cannot create", step, errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0) {
        *error = ErrorText("cannot examine", folder, errno);
        return false;
    }
    // lstat sees a link as a link, so a link in place of the folder fails S_ISDIR. Group or other
    // write bits are refused.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0) {
        *error = ErrorText("refusing a key folder that others can change:", folder, EPERM);
        return false;
    }
    return true;
}

// Reads the key file; 0 = read, ENOENT = missing, other = refused or unreadable.
int ReadKeyFile(const std::string& path, std::string* key, std::string* error) {
    // O_NOFOLLOW makes the open fail on a link. The checks below use fstat on this descriptor, so
    // the file checked is the file read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        int err = errno;
        if (err != ENOENT) *error = ErrorText("cannot open", path, err);
        return err;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0) {
        ::close(fd);
        *error = ErrorText("refusing a key file that others can read:", path, EPERM);
        return EPERM;
    }
    // One byte more than a key, so a longer file reads 33 bytes and is refused like a short one.
    char buf[kKeySize + 1];
    ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    if (n != static_cast<ssize_t>(kKeySize)) {
        *error = ErrorText("damaged key file", path, EINVAL);
        return EINVAL;
    }
    key->assign(buf, kKeySize);
    return 0;
}

// A new key is written under a temporary name and linked into place, so that a key that
// is already there (made by another run in the meantime) is never overwritten: every
// secret protected with it would be lost.
bool CreateKeyFile(const std::string& path, std::string* error) {
    unsigned char key[kKeySize];
    if (!RandomBytes(key, sizeof key)) {
        *error = ErrorText("no random bytes for", path, errno);
        return false;
    }
    // The pid in the name keeps runs from sharing a temporary. A leftover from an earlier process
    // with the same pid is removed before the O_EXCL open.
    std::string tmp = path + ".new-" + std::to_string(::getpid());
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *error = ErrorText("cannot create", tmp, errno);
        return false;
    }
    bool ok = ::write(fd, key, sizeof key) == static_cast<ssize_t>(sizeof key) && ::fsync(fd) == 0;
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    // EEXIST means another run linked its key first. That counts as success, and LoadKey then
    // reads the key that is in place.
    if (ok && ::link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        ok = false;
        err = errno;
    }
    ::unlink(tmp.c_str());
    if (!ok) *error = ErrorText("cannot write", path, err);
    return ok;
}

bool Seal(const std::string& key, const unsigned char* nonce, std::string_view plain,
          std::string* sealed) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return false;
    // GCM's ciphertext is as long as the plain text, so the buffer holds the ciphertext followed
    // by the 16-byte tag, and Final adds no bytes.
    sealed->assign(plain.size() + kTagSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed->data());
    int len = 0, tail = 0;
    bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                                 reinterpret_cast<const unsigned char*>(key.data()), nonce) == 1 &&
              EVP_EncryptUpdate(ctx, nullptr, &len,
                                reinterpret_cast<const unsigned char*>(kPrefix.data()),
                                static_cast<int>(kPrefix.size())) == 1 &&
              EVP_EncryptUpdate(ctx, out, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                                static_cast<int>(plain.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx, out + len, &tail) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, out + plain.size()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

std::optional<std::string> Unseal(const std::string& key, std::string_view blob) {
    // The blob is nonce (12) | ciphertext | tag (16). A 33-byte blob holds 5 bytes of text, and
    // anything under 28 bytes cannot be one.
    if (blob.size() < kNonceSize + kTagSize) return std::nullopt;
    auto* bytes = reinterpret_cast<const unsigned char*>(blob.data());
    size_t textSize = blob.size() - kNonceSize - kTagSize;
    std::string plain(textSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    unsigned char tag[kTagSize];
    std::memcpy(tag, bytes + kNonceSize + textSize, kTagSize);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return std::nullopt;
    int len = 0, tail = 0;
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                                 reinterpret_cast<const unsigned char*>(key.data()), bytes) == 1 &&
              EVP_DecryptUpdate(ctx, nullptr, &len,
                                reinterpret_cast<const unsigned char*>(kPrefix.data()),
                                static_cast<int>(kPrefix.size())) == 1 &&
              EVP_DecryptUpdate(ctx, out, &len, bytes + kNonceSize, static_cast<int>(textSize)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1 &&
              EVP_DecryptFinal_ex(ctx, out + len, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    return plain;
}

}  // namespace

SecretStore::SecretStore(std::string keyFolder)
    : keyFolder_(keyFolder.empty() ? DefaultKeyFolder() : std::move(keyFolder)) {}

std::string SecretStore::DefaultKeyFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/Quillora";
    const char* home = std::getenv("HOME");
    std::string base = (home && home[0] == '/') ? home : "";
    if (base.empty())
        if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir) base = pw->pw_dir;
    return base + "/.config/Quillora";
}

bool SecretStore::IsProtectedForm(std::string_view stored) { return stored.starts_with(kPrefix); }

bool SecretStore::LoadKey(bool createIfMissing) {
    // A loaded key is kept for the object's life; later calls neither reread nor recheck the file.
    if (key_.size() == kKeySize) return true;
    lastError_.clear();
    std::string path = keyFolder_ + "/secret.key";
    // Only a load that may create the key makes and checks the folder. A read-only load relies on
    // the key file's own checks.
    if (createIfMissing && !EnsurePrivateFolder(keyFolder_, &lastError_)) return false;
    int rc = ReadKeyFile(path, &key_, &lastError_);
    if (rc == ENOENT && createIfMissing) {
        if (!CreateKeyFile(path, &lastError_)) return false;
        // The key is read back rather than taken from memory, so a key another run linked first is
        // the one adopted.
        rc = ReadKeyFile(path, &key_, &lastError_);
    }
    if (rc == ENOENT) lastError_ = ErrorText("no key", path, ENOENT);
    if (rc != 0) key_.clear();
    return rc == 0;
}

std::string SecretStore::Protect(std::string_view plain) {
    if (plain.empty()) return {};
    if (!LoadKey(true)) return {};
    unsigned char nonce[kNonceSize];
    std::string sealed;
    // Each call draws a new random nonce, so protecting the same text twice gives different forms.
    if (!RandomBytes(nonce, sizeof nonce) || !Seal(key_, nonce, plain, &sealed)) {
        lastError_ = "cannot protect the secret";
        return {};
    }
    std::string blob(reinterpret_cast<const char*>(nonce), sizeof nonce);
    // For example, an 8-byte secret gives 12 + 8 + 16 = 36 bytes before base64.
    blob += sealed;
    return std::string(kPrefix) + Base64Encode(blob);
}

std::optional<std::string> SecretStore::Reveal(std::string_view stored) {
    if (!IsProtectedForm(stored)) return std::nullopt;
    std::optional<std::string> blob = Base64Decode(stored.substr(kPrefix.size()));
    // Decoding comes first. Reveal never creates a key, so with no key file it yields nullopt.
    if (!blob || !LoadKey(false)) return std::nullopt;
    return Unseal(key_, *blob);
}

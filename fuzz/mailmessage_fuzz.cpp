// Any names, subject and memo text give a DATA section that SMTP carries as it is: line
// breaks only as CR LF, seven bits, body lines of at most 998 bytes (76 in a UTF-8
// message), no line that is a lone "." before the end, header lines of at most 78
// characters, and every encoded word at most 75 characters.
#include <string>

#include "codeconv/logic/PzConv.h"
#include "fuzz/FuzzCheck.h"
#include "mail/logic/MailMessage.h"

namespace {

// The input's parts, cut at its first four NUL bytes. A "?" in a name or subject
// becomes "!", so that every encoded word the check finds is one the program wrote.
std::string Part(std::string_view& rest) {
    const std::size_t cut = rest.find('\0');
    std::string part(rest.substr(0, cut));
    for (char& c : part)
        if (c == '?') c = '!';
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzzBytes(data, size);
    mail::MailContent content;
    content.kana = static_cast<TJisKanaConvType>(size % 3);
    content.from = {Part(rest), "a@example.jp"};
    content.to = {Part(rest), "b@example.jp"};
    content.subject = Part(rest);
    content.body = std::string(rest);
    const std::string dataSection = mail::DataSection(mail::MessageLines(content));
    const bool utf8 = mail::CharsetOf(content) == mail::MailCharset::Utf8;
    FUZZ_CHECK(dataSection.find(utf8 ? "charset=UTF-8\r\n" : "charset=ISO-2022-JP\r\n") != std::string::npos);

    FUZZ_CHECK(dataSection.size() >= 3 && dataSection.compare(dataSection.size() - 3, 3, ".\r\n") == 0);
    bool inBody = false;
    std::size_t start = 0;
    while (start < dataSection.size()) {
        const std::size_t end = dataSection.find("\r\n", start);
        FUZZ_CHECK(end != std::string::npos);
        const std::string_view line(dataSection.data() + start, end - start);
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
        const bool last = end + 2 == dataSection.size();
        FUZZ_CHECK((line == ".") == last);
        for (char c : line) FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80);
        if (inBody && !last) FUZZ_CHECK(line.size() <= (utf8 ? 76 : 998) + 1);  // a doubled leading dot may add one
        if (!inBody) {
            FUZZ_CHECK(line.size() <= 78);
            const std::string_view prefix = utf8 ? "=?UTF-8?B?" : "=?ISO-2022-JP?B?";
            std::size_t word = line.find(prefix);
            while (word != std::string_view::npos) {
                const std::size_t close = line.find("?=", word + prefix.size());
                FUZZ_CHECK(close != std::string_view::npos && close + 2 - word <= 75);
                word = line.find(prefix, close);
            }
        }
        if (line.empty()) inBody = true;
        start = end + 2;
    }
    return 0;
}

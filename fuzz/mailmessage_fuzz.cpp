// Any names, subject and memo text give a DATA section that SMTP carries as it is: line
// breaks only as CR LF, body lines of at most 998 bytes and seven bits, no line that is a
// lone "." before the end, and every encoded word at most 75 characters.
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
    TPzConv conv;
    conv.JisKanaConvType = static_cast<TJisKanaConvType>(size % 3);
    mail::MailContent content;
    content.from = {Part(rest), "a@example.jp"};
    content.to = {Part(rest), "b@example.jp"};
    content.subject = Part(rest);
    content.body = conv.SJisToJis(rest);
    const std::string dataSection = mail::DataSection(mail::MessageLines(content));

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
        if (inBody && !last) {
            FUZZ_CHECK(line.size() <= 998 + 1);  // a doubled leading dot may add one
            for (char c : line) FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80);
        }
        if (!inBody) {
            std::size_t word = line.find("=?ISO-2022-JP?B?");
            while (word != std::string_view::npos) {
                const std::size_t close = line.find("?=", word + 16);
                FUZZ_CHECK(close != std::string_view::npos && close + 2 - word <= 75);
                word = line.find("=?ISO-2022-JP?B?", close);
            }
        }
        if (line.empty()) inBody = true;
        start = end + 2;
    }
    return 0;
}

// Any byte string must survive decode then encode unchanged, and decode must give
// well-formed UTF-8 with the same CR, LF and NUL bytes (they never join a pair). The same bytes read as UTF-8 must encode without a read past the
// end, never growing, with encodedLength agreeing with encode.
#include <algorithm>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/logic/Cp932.h"
#include "platform/tests/logic/Cp932TestSupport.h"

namespace {

bool wellFormedUtf8(std::string_view s) {
    std::vector<char32_t> ignored;
    return cp932_test::codePoints(s, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzBytes(data, size);

    const std::string shown = cp932::decode(input);
    FUZZ_CHECK(wellFormedUtf8(shown));
    FUZZ_CHECK(cp932::decodedLength(input) == shown.size());
    FUZZ_CHECK(cp932::encode(shown) == input);
    FUZZ_CHECK(cp932::encodedLength(shown) == size);
    FUZZ_CHECK(cp932::encodeExternal(shown) == input);
    for (const char keep : {'\r', '\n', '\0'})
        FUZZ_CHECK(std::count(shown.begin(), shown.end(), keep) ==
                   std::count(input.begin(), input.end(), keep));

    std::string inPlace(shown);
    cp932::encodeInPlace(inPlace);
    FUZZ_CHECK(inPlace == input);

    const std::string strict = cp932::encode(input);
    inPlace.assign(input);
    cp932::encodeInPlace(inPlace);
    FUZZ_CHECK(inPlace == strict);
    FUZZ_CHECK(strict.size() <= size);
    FUZZ_CHECK(cp932::encodedLength(input) == strict.size());
    FUZZ_CHECK(cp932::encodeExternal(input).size() <= size);
    return 0;
}

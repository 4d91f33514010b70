// The dialogue on arbitrary input, checked against the lookup: the echo is the first two bytes
// (0xFF for each one missing), and an answer line comes exactly for a syllable and is its list.

#include "converse.h"
#include "dialogue_bytes.h"

#include <hanja/hanja.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const dialogue_result result =
        converse(std::string(reinterpret_cast<const char *>(data), size));

    const auto first = static_cast<unsigned char>(size > 0 ? data[0] : 0xFF);
    const auto second = static_cast<unsigned char>(size > 1 ? data[1] : 0xFF);
    std::string expected = prompt + echo({static_cast<char>(first), static_cast<char>(second)});
    if (const hanja_list list = lookup_hanja(first, second))
        expected += std::string(list) + "\n";
    if (result.status != 0 || result.output != expected)
        std::abort();
    return 0;
}

// The answer to one question (question.h), of the kind that the options ask.

#include "question.h"

#include "utf8.h"

#include <hanja/hanja.h>

// Picks one library lookup by the flags of the kind, once the bytes have the form of one
// character; character_asked words the same kind for messages. wide counts only with utf8: the
// two-byte path ignores it.
const char *answer_to(question_kind kind, std::string_view character)
{
    if (kind.utf8) {
        const char32_t c = utf8::decode(character);
        if (c == utf8::not_one_character)
            return nullptr;
        if (kind.wide)
            return kind.readings ? lookup_readings_wide_utf8(c) : lookup_hanja_wide_utf8(c);
        return kind.readings ? lookup_readings_utf8(c) : lookup_hanja_utf8(c);
    }
    // An empty or one-byte question stops here, before character[1] would be read past its end.
    if (character.size() != 2)
        return nullptr;
    const auto lead = static_cast<unsigned char>(character[0]);
    const auto trail = static_cast<unsigned char>(character[1]);
    return kind.readings ? lookup_readings(lead, trail) : lookup_hanja(lead, trail);
}

const char *character_asked(question_kind kind)
{
    if (kind.readings)
        return kind.utf8 ? "CJK ideograph in UTF-8" : "KS X 1001 Hanja in EUC-KR";
    return kind.utf8 ? "Hangul syllable in UTF-8" : "KS X 1001 Hangul syllable in EUC-KR";
}

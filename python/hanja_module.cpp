// The Python module hanja: the library's text conversion and lookups for str, through CPython's
// own C API, which the module needs nothing beyond.
//
// A str is read where it lies, its code points encoded to UTF-8 a piece at a time, so that a call
// allocates only what its result needs: the str it returns and, for a text longer than a piece,
// the UTF-8 of that result. A long text is converted without the GIL, so that threads can read
// texts side by side.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <hanja/hanja.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Text: str to UTF-8, through the library, and back.

// The UTF-8 of a piece of a str given to the library at once; and a text this long or longer, in
// code points, is converted without the GIL.
constexpr std::size_t piece_size = 16384;
constexpr Py_ssize_t long_text = 65536;

// The code points of a str, read where they lie, one, two or four bytes each as the str keeps
// them, and written as UTF-8 a piece at a time; a str of ASCII alone is UTF-8 as it is.
struct code_points {
    int kind;
    bool ascii;
    const void *data;
    Py_ssize_t length;
    Py_ssize_t at = 0; // the next one
};

code_points code_points_of(PyObject *text)
{
    return {PyUnicode_KIND(text), PyUnicode_IS_ASCII(text) != 0, PyUnicode_DATA(text),
            PyUnicode_GET_LENGTH(text)};
}

// Whether c may be an ideograph, of the blocks of the Basic Multilingual Plane that hold them:
// what the conversion takes for one is among these.
constexpr bool may_be_ideograph(Py_UCS4 c)
{
    return c - 0x3400 < 0x6C00 || c - 0xF900 < 0x200;
}

// Writes a code point of UTF-8's three bytes at o.
unsigned char *put_three_bytes(Py_UCS4 c, unsigned char *o)
{
    o[0] = static_cast<unsigned char>(0xE0 | c >> 12);
    o[1] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return o + 3;
}

// Writes a code point of the one or two bytes of UTF-8 at o.
unsigned char *put_one_or_two_bytes(Py_UCS4 c, unsigned char *o)
{
    if (c < 0x80) {
        *o = static_cast<unsigned char>(c);
        return o + 1;
    }
    o[0] = static_cast<unsigned char>(0xC0 | c >> 6);
    o[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return o + 2;
}

bool is_surrogate(Py_UCS4 c)
{
    return (c & 0xFFFFF800) == 0xD800;
}

// Encodes code points from `at` on into out, which holds piece_size bytes and 3 more; gives how
// many bytes, or -1 at a surrogate, which UTF-8 cannot hold.
template <class Unit>
Py_ssize_t encode_units(code_points &from, char *out)
{
    const Unit *const units = static_cast<const Unit *>(from.data);
    constexpr Py_ssize_t longest = sizeof(Unit) == 1 ? 2 : sizeof(Unit) == 2 ? 3 : 4;
    const Py_ssize_t left = from.length - from.at;
    const Py_ssize_t end = from.at + (left < static_cast<Py_ssize_t>(piece_size) / longest
                                          ? left
                                          : static_cast<Py_ssize_t>(piece_size) / longest);
    auto *o = reinterpret_cast<unsigned char *>(out);
    for (Py_ssize_t at = from.at; at < end; ++at) {
        const Py_UCS4 c = units[at];
        if (c < 0x80) {
            *o++ = static_cast<unsigned char>(c);
            continue;
        }
        if (c >= 0x800 && (sizeof(Unit) < 4 || c < 0x10000)) {
            if (is_surrogate(c))
                return -1;
            o = put_three_bytes(c, o);
        } else if (c < 0x800) {
            o = put_one_or_two_bytes(c, o);
        } else {
            *o++ = static_cast<unsigned char>(0xF0 | c >> 18);
            *o++ = static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    from.at = end;
    return static_cast<Py_ssize_t>(o - reinterpret_cast<unsigned char *>(out));
}

// The next piece of UTF-8 of the str: where it is, in the str itself or in out; its size, or -1
// at a surrogate.
Py_ssize_t next_piece(code_points &from, char *out, const char *&piece)
{
    if (from.ascii) {
        const Py_ssize_t left = from.length - from.at;
        const Py_ssize_t size =
            left < static_cast<Py_ssize_t>(piece_size) ? left : static_cast<Py_ssize_t>(piece_size);
        piece = static_cast<const char *>(from.data) + from.at;
        from.at += size;
        return size;
    }
    piece = out;
    switch (from.kind) {
    case PyUnicode_1BYTE_KIND:
        return encode_units<Py_UCS1>(from, out);
    case PyUnicode_2BYTE_KIND:
        return encode_units<Py_UCS2>(from, out);
    default:
        return encode_units<Py_UCS4>(from, out);
    }
}

// The UTF-8 written: in room of its own for what one piece makes, else in memory that grows, which
// is allocated without the GIL.
struct written {
    char *bytes;
    std::size_t size = 0;
    std::size_t room = sizeof local;
    bool allocated = false;
    char local[HANJA_TEXT_ROOM(piece_size) + HANJA_TEXT_ROOM(0)];

    written() : bytes(local) {}
    written(const written &) = delete;
    written &operator=(const written &) = delete;
    ~written()
    {
        if (allocated)
            PyMem_RawFree(bytes);
    }

    // Room for this many bytes more; false where there is no memory for it.
    bool make_room(std::size_t more)
    {
        if (size + more <= room)
            return true;
        std::size_t grown = 2 * room;
        if (grown < size + more)
            grown = size + more;
        char *const moved = static_cast<char *>(allocated ? PyMem_RawRealloc(bytes, grown)
                                                          : PyMem_RawMalloc(grown));
        if (moved == nullptr)
            return false;
        if (!allocated)
            std::memcpy(moved, local, size);
        bytes = moved;
        room = grown;
        allocated = true;
        return true;
    }
};

enum class outcome { done, no_memory, surrogate };

// Converts the text of the str and, where `ending`, ends it; what is written goes to out. Needs
// no GIL: the str lies still while its caller holds it.
outcome convert(hanja_text &state, code_points from, bool ending, written &out)
{
    char encoded[piece_size + 3];
    while (from.at < from.length) {
        const char *piece = nullptr;
        const Py_ssize_t size = next_piece(from, encoded, piece);
        if (size < 0)
            return outcome::surrogate;
        if (!out.make_room(HANJA_TEXT_ROOM(size)))
            return outcome::no_memory;
        out.size +=
            hanja_text_convert(&state, piece, static_cast<std::size_t>(size), out.bytes + out.size);
    }
    if (ending) {
        if (!out.make_room(HANJA_TEXT_ROOM(0)))
            return outcome::no_memory;
        out.size += hanja_text_end(&state, out.bytes + out.size);
    }
    return outcome::done;
}

// Back from UTF-8, which the conversion writes well-formed, to a str: CPython's decoder checks
// what needs no checking, and builds short strings slowly.

// Writes the code points of UTF-8 at `to`, at most room of them; gives how many, or room + 1
// where there are more.
template <class Unit>
std::size_t decode_into(const char *utf8, std::size_t size, Unit *to, std::size_t room)
{
    const auto *at = reinterpret_cast<const unsigned char *>(utf8);
    const unsigned char *const end = at + size;
    std::size_t count = 0;
    for (; at < end && count < room; ++count) {
        const unsigned lead = *at;
        if (lead < 0x80) {
            to[count] = static_cast<Unit>(lead);
            at += 1;
        } else if (lead < 0xE0) {
            to[count] = static_cast<Unit>((lead & 0x1F) << 6 | (at[1] & 0x3F));
            at += 2;
        } else if (lead < 0xF0) {
            to[count] =
                static_cast<Unit>((lead & 0x0F) << 12 | (at[1] & 0x3F) << 6 | (at[2] & 0x3F));
            at += 3;
        } else {
            to[count] = static_cast<Unit>((lead & 0x07) << 18 | (at[1] & 0x3F) << 12 |
                                          (at[2] & 0x3F) << 6 | (at[3] & 0x3F));
            at += 4;
        }
    }
    return at < end ? room + 1 : count;
}

// A str of well-formed UTF-8, of the kind its largest code point asks, as CPython requires.
// Decoded at once into code points of two bytes where it is short, as a line is, and where none is
// past the Basic Multilingual Plane; else counted first, then decoded.
PyObject *str_of_utf8(const char *utf8, std::size_t size)
{
    constexpr std::size_t short_text = 4096;
    if (size <= short_text && std::find_if(utf8, utf8 + size, [](char b) {
                                  return static_cast<unsigned char>(b) >= 0xF0;
                              }) == utf8 + size) {
        // CPython finds the largest, and makes the str of the kind it asks.
        Py_UCS2 units[short_text];
        const std::size_t count = decode_into(utf8, size, units, short_text);
        return PyUnicode_FromKindAndData(PyUnicode_2BYTE_KIND, units,
                                         static_cast<Py_ssize_t>(count));
    }
    std::size_t count = 0;
    unsigned largest_lead = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        count += (byte & 0xC0) != 0x80 ? 1 : 0;
        largest_lead = byte > largest_lead ? byte : largest_lead;
    }
    // The largest byte is the largest lead, or a byte that continues one past ASCII.
    const Py_UCS4 largest = largest_lead < 0x80   ? 0x7F
                            : largest_lead < 0xC4 ? 0xFF
                            : largest_lead < 0xF0 ? 0xFFFF
                                                  : 0x10FFFF;
    PyObject *const text = PyUnicode_New(static_cast<Py_ssize_t>(count), largest);
    if (text == nullptr)
        return nullptr;
    switch (PyUnicode_KIND(text)) {
    case PyUnicode_1BYTE_KIND:
        (void)decode_into(utf8, size, PyUnicode_1BYTE_DATA(text), count);
        break;
    case PyUnicode_2BYTE_KIND:
        (void)decode_into(utf8, size, PyUnicode_2BYTE_DATA(text), count);
        break;
    default:
        (void)decode_into(utf8, size, PyUnicode_4BYTE_DATA(text), count);
        break;
    }
    return text;
}

// Sets the exception of a text that holds a surrogate, which UTF-8 cannot hold.
PyObject *no_surrogates(PyObject *text)
{
    // CPython's own encoder says where and why.
    if (PyUnicode_AsUTF8AndSize(text, nullptr) == nullptr)
        return nullptr;
    PyErr_SetString(PyExc_UnicodeEncodeError, "surrogates not allowed");
    return nullptr;
}

// The str that the conversion of text writes, or nullptr with the exception set. A long text is
// converted without the GIL.
PyObject *converted(hanja_text &state, PyObject *text, bool ending)
{
    written out;
    outcome result = outcome::done;
    const code_points from = code_points_of(text);
    if (from.length >= long_text) {
        PyThreadState *const waiting = PyEval_SaveThread();
        result = convert(state, from, ending, out);
        PyEval_RestoreThread(waiting);
    } else {
        result = convert(state, from, ending, out);
    }
    if (result == outcome::no_memory)
        return PyErr_NoMemory();
    if (result == outcome::surrogate)
        return no_surrogates(text);
    return str_of_utf8(out.bytes, out.size);
}

// A whole text of two bytes a code point, in the style of the reading alone, converted into its
// result at once. Each character of it writes one, of as many bytes: a Hanja its syllable, three
// bytes as the Hanja's, and all else itself; and what a run of ideographs writes depends on the run
// and on the characters just before it and just after it alone. So the result is the text with the
// places of its ideographs written over, and only the runs and the characters beside them need to
// be converted: they are given to the conversion a block at a time, as below, and the rest of the
// text, most of it, is only looked at. Where the conversion does not write as many bytes after all,
// the result is not the text's, and `same` false.

// Eight code points side by side, which GCC and Clang compare as one on the machines that can
// (SSE2 on x86-64, NEON on AArch64) and one by one elsewhere.
using eight_units = Py_UCS2 __attribute__((vector_size(16)));

eight_units eight_at(const Py_UCS2 *units)
{
    eight_units v;
    std::memcpy(&v, units, sizeof v);
    return v;
}

bool any_of(eight_units found)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &found, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

eight_units may_be_ideographs(eight_units v)
{
    return reinterpret_cast<eight_units>((v - 0x3400) < 0x6C00) |
           reinterpret_cast<eight_units>((v - 0xF900) < 0x200);
}

// The first place from `at` on of one that may be an ideograph, or the length.
Py_ssize_t next_ideograph(const Py_UCS2 *units, Py_ssize_t at, Py_ssize_t length)
{
    for (; at + 16 <= length; at += 16)
        if (any_of(may_be_ideographs(eight_at(units + at)) |
                   may_be_ideographs(eight_at(units + at + 8))))
            break;
    while (at < length && !may_be_ideograph(units[at]))
        ++at;
    return at;
}

eight_units surrogates_in(eight_units v)
{
    return reinterpret_cast<eight_units>((v & 0xF800) == 0xD800);
}

// Whether the text holds a surrogate, which UTF-8 cannot hold.
bool holds_surrogate(const Py_UCS2 *units, Py_ssize_t length)
{
    eight_units found = {};
    Py_ssize_t at = 0;
    for (; at + 8 <= length; at += 8)
        found |= surrogates_in(eight_at(units + at));
    bool any = any_of(found);
    for (; at < length; ++at)
        any |= is_surrogate(units[at]);
    return any;
}

// The text is taken eight characters at a time, a block. The characters of a block that are
// ideographs or beside one are given to the conversion, the others only looked at; and a block
// that holds an ideograph is noted, and written back at once from what the conversion writes for
// it, where the bytes it gave lie. The characters of a text are of every kind mixed, which a
// branch for each would guess wrong: the characters of a block are encoded side by side, and
// the bytes of those given packed together, by a byte shuffle on the machines that have one
// (SSSE3) and one by one elsewhere.
constexpr Py_ssize_t block = 8;

// The characters of a block, and the one before and the one after each of them, as code points,
// with 0 before the text's start and past its end, which is no ideograph; and all ones for each
// character in the text.
struct block_units {
    eight_units here;
    eight_units before;
    eight_units after;
    eight_units in_text;
};

block_units block_at(const Py_UCS2 *units, Py_ssize_t at, Py_ssize_t length)
{
    if (at > 0 && length - at > block)
        return {eight_at(units + at), eight_at(units + at - 1), eight_at(units + at + 1),
                ~eight_units{}};
    // The first block, and the last one or two, whose loads would reach past the text.
    Py_UCS2 around[block + 2] = {};
    if (at > 0)
        around[0] = units[at - 1];
    const Py_ssize_t left = length - at < block + 1 ? length - at : block + 1;
    std::memcpy(around + 1, units + at, 2 * static_cast<std::size_t>(left));
    const eight_units lanes = {0, 1, 2, 3, 4, 5, 6, 7};
    return {eight_at(around + 1), eight_at(around), eight_at(around + 2),
            reinterpret_cast<eight_units>(lanes < static_cast<Py_UCS2>(left))};
}

// The UTF-8 of the characters of a block, lane by lane: the first byte and, above it, the
// second; the third; and the sizes given, as sizes_of gives them.
struct block_bytes {
    eight_units first_two;
    eight_units third;
    unsigned sizes;
};

template <class Packing>
block_bytes bytes_of(eight_units c, eight_units given)
{
    const auto past_one = reinterpret_cast<eight_units>(c > 0x7F);
    const auto past_two = reinterpret_cast<eight_units>(c > 0x7FF);
    const eight_units first = (c & ~past_one) | (((c >> 6) | 0xC0) & past_one & ~past_two) |
                              (((c >> 12) | 0xE0) & past_two);
    const eight_units second =
        ((((c >> 6) & 0x3F) | 0x80) & past_two) | (((c & 0x3F) | 0x80) & ~past_two);
    return {first | second << 8, (c & 0x3F) | 0x80,
            Packing::sizes_of((1 - past_one - past_two) & given)};
}

// What the conversion wrote for the characters of a block, lane by lane, as a character of three
// bytes would be: the first byte and, below it, the second; and the third.
struct block_read {
    eight_units first_two;
    eight_units third;
};

// For each four characters' sizes: the bytes given; for each byte that they are packed into, the
// byte of four lanes of four bytes that it is; and for the lanes of two bytes, the first two and
// the third byte of each character of three bytes, of the bytes that the conversion wrote in
// their place. 0x80 is a byte of 0 to SSSE3's shuffle.
struct size_tables {
    alignas(16) unsigned char pack[256][16];
    alignas(16) unsigned char first_two[256][16];
    alignas(16) unsigned char third[256][16];
    unsigned char length[256];
};

constexpr size_tables make_size_tables()
{
    size_tables t{};
    for (unsigned sizes = 0; sizes < 256; ++sizes) {
        for (unsigned i = 0; i < 16; ++i) {
            t.pack[sizes][i] = 0x80;
            t.first_two[sizes][i] = 0x80;
            t.third[sizes][i] = 0x80;
        }
        unsigned given = 0;
        for (std::size_t lane = 0; lane < 4; ++lane) {
            const unsigned size = sizes >> (2 * lane) & 3;
            for (unsigned byte = 0; byte < size; ++byte)
                t.pack[sizes][given + byte] = static_cast<unsigned char>(4 * lane + byte);
            if (size == 3) {
                t.first_two[sizes][2 * lane] = static_cast<unsigned char>(given + 1);
                t.first_two[sizes][2 * lane + 1] = static_cast<unsigned char>(given);
                t.third[sizes][2 * lane] = static_cast<unsigned char>(given + 2);
            }
            given += size;
        }
        t.length[sizes] = static_cast<unsigned char>(given);
    }
    return t;
}

constexpr size_tables size_table = make_size_tables();

// Stores four bytes, the lowest first.
void put_four(unsigned char *o, std::uint32_t bytes)
{
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(o, &bytes, sizeof bytes);
#else
    for (int i = 0; i < 4; ++i)
        o[i] = static_cast<unsigned char>(bytes >> (8 * i));
#endif
}

// The bytes of a block packed and read back one character at a time.
struct lane_by_lane {
    // How many bytes of UTF-8 each character of a block is given as, 0 to 3, two bits each, the
    // first character's lowest; from the sizes in their lanes.
    static unsigned sizes_of(eight_units sizes)
    {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        std::uint64_t halves[2];
        std::memcpy(halves, &sizes, sizeof halves);
        unsigned bits = 0;
        for (int i = 0; i < 2; ++i) {
            // Four sizes of sixteen bits each, brought down one beside another.
            std::uint64_t four = halves[i];
            four |= four >> 14;
            four |= four >> 28;
            bits |= static_cast<unsigned>(four & 0xFF) << (8 * i);
        }
        return bits;
#else
        unsigned bits = 0;
        for (int lane = 0; lane < block; ++lane)
            bits |= static_cast<unsigned>(sizes[lane]) << (2 * lane);
        return bits;
#endif
    }

    // Writes the given bytes of a block at o, and 16 bytes past them at most; gives how many.
    static std::size_t pack(const block_bytes &b, unsigned char *o)
    {
        std::size_t size = 0;
        for (int lane = 0; lane < block; ++lane) {
            put_four(o + size, b.first_two[lane] | static_cast<std::uint32_t>(b.third[lane]) << 16);
            size += b.sizes >> (2 * lane) & 3;
        }
        return size;
    }

    // Reads what was written for a block from `from`, and up to 32 bytes past it.
    static block_read unpack(const unsigned char *from, unsigned sizes)
    {
        block_read wrote{};
        for (int lane = 0; lane < block; ++lane) {
            wrote.first_two[lane] = static_cast<Py_UCS2>(from[0] << 8 | from[1]);
            wrote.third[lane] = from[2];
            from += sizes >> (2 * lane) & 3;
        }
        return wrote;
    }
};

#if (defined(__x86_64__) || defined(__i386__)) && !defined(HANJA_PYTHON_PORTABLE)
// Four characters at a time, by SSSE3's byte shuffle, on the machines that have it: each of the
// block's halves in lanes of four bytes, shuffled by the tables of their sizes.
struct shuffled {
    // Two sizes of a byte each added as one and four, then two of those as one and sixteen.
    [[gnu::target("ssse3")]] static unsigned sizes_of(eight_units sizes)
    {
        const auto each = reinterpret_cast<__m128i>(sizes);
        const __m128i pairs =
            _mm_maddubs_epi16(_mm_packus_epi16(each, each), _mm_set1_epi16(0x0401));
        const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00100001));
        return static_cast<unsigned>(_mm_cvtsi128_si32(fours) & 0xFF) |
               static_cast<unsigned>(_mm_extract_epi16(fours, 2) & 0xFF) << 8;
    }

    [[gnu::target("ssse3")]] static __m128i table(const unsigned char (&bytes)[16])
    {
        __m128i v;
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }

    [[gnu::target("ssse3")]] static std::size_t pack(const block_bytes &b, unsigned char *o)
    {
        const auto first_two = reinterpret_cast<__m128i>(b.first_two);
        const auto third = reinterpret_cast<__m128i>(b.third);
        const unsigned low = b.sizes & 0xFF;
        const unsigned high = b.sizes >> 8;
        const __m128i packed_low =
            _mm_shuffle_epi8(_mm_unpacklo_epi16(first_two, third), table(size_table.pack[low]));
        std::memcpy(o, &packed_low, sizeof packed_low);
        const std::size_t size = size_table.length[low];
        const __m128i packed_high =
            _mm_shuffle_epi8(_mm_unpackhi_epi16(first_two, third), table(size_table.pack[high]));
        std::memcpy(o + size, &packed_high, sizeof packed_high);
        return size + size_table.length[high];
    }

    [[gnu::target("ssse3")]] static block_read unpack(const unsigned char *from, unsigned sizes)
    {
        const unsigned low = sizes & 0xFF;
        const unsigned high = sizes >> 8;
        __m128i bytes_low;
        __m128i bytes_high;
        std::memcpy(&bytes_low, from, sizeof bytes_low);
        std::memcpy(&bytes_high, from + size_table.length[low], sizeof bytes_high);
        const __m128i first_two =
            _mm_shuffle_epi8(bytes_low, table(size_table.first_two[low])) |
            _mm_slli_si128(_mm_shuffle_epi8(bytes_high, table(size_table.first_two[high])), 8);
        const __m128i third =
            _mm_shuffle_epi8(bytes_low, table(size_table.third[low])) |
            _mm_slli_si128(_mm_shuffle_epi8(bytes_high, table(size_table.third[high])), 8);
        return {reinterpret_cast<eight_units>(first_two), reinterpret_cast<eight_units>(third)};
    }
};
#endif

// A block given to the conversion that holds an ideograph: the place of its first character in
// the str, where its UTF-8 starts among all the bytes given, and its sizes.
struct given_block {
    Py_ssize_t at;
    std::size_t offset;
    unsigned sizes;
};

struct blocks_conversion {
    // A piece: piece_size bytes, what its last block takes past them, 24 bytes at most, and the
    // 16 of a store past those.
    static constexpr std::size_t encoded_room = piece_size + 64;
    // The blocks not yet written back: those of a piece, and those that the conversion held back
    // before it, which its state, of 1536 bytes, has room for fewer than 512 of.
    static constexpr std::size_t held_most = 1024;
    static constexpr std::size_t blocks_most = encoded_room / 3 + held_most + 2;
    hanja_text *state;
    const Py_UCS2 *units;
    Py_ssize_t length;
    Py_UCS2 *to;
    std::size_t given = 0; // bytes given to the conversion before those of encoded
    char encoded[encoded_room];
    // What the conversion wrote from `kept` on, which the blocks not yet written back lie in or
    // after; and 32 bytes more, which a block's reads may reach.
    std::size_t kept = 0;
    std::size_t written = 0;
    char written_back[HANJA_TEXT_ROOM(encoded_room) + 64];
    given_block blocks[blocks_most];
    std::size_t count = 0;
    bool same = true;
};

// The lanes of `later` one lane up, the last of `earlier` in the first: for each character, the
// one before it.
eight_units moved_up(eight_units earlier, eight_units later)
{
#if defined(__SSE2__) && !defined(HANJA_PYTHON_PORTABLE)
    return reinterpret_cast<eight_units>(
        _mm_or_si128(_mm_slli_si128(reinterpret_cast<__m128i>(later), 2),
                     _mm_srli_si128(reinterpret_cast<__m128i>(earlier), 14)));
#else
    eight_units moved;
    moved[0] = earlier[block - 1];
    for (int lane = 1; lane < block; ++lane)
        moved[lane] = later[lane - 1];
    return moved;
#endif
}

// The lanes of `earlier` one lane down, the first of `later` in the last: for each character, the
// one after it.
eight_units moved_down(eight_units earlier, eight_units later)
{
#if defined(__SSE2__) && !defined(HANJA_PYTHON_PORTABLE)
    return reinterpret_cast<eight_units>(
        _mm_or_si128(_mm_srli_si128(reinterpret_cast<__m128i>(earlier), 2),
                     _mm_slli_si128(reinterpret_cast<__m128i>(later), 14)));
#else
    eight_units moved;
    for (int lane = 0; lane + 1 < block; ++lane)
        moved[lane] = earlier[lane + 1];
    moved[block - 1] = later[0];
    return moved;
#endif
}

// A piece being filled: the bytes and the blocks noted, counted apart from the conversion's own,
// which the stores of the bytes would have the compiler read again at every block.
struct piece_filling {
    unsigned char *bytes;
    given_block *blocks;
    std::size_t count;
    std::size_t given; // bytes given before the piece
    std::size_t made = 0;
    eight_units surrogates = {};
};

// Gives the characters of a block that `gives` has all ones for, and notes the block where it
// holds an ideograph.
template <class Packing>
void give(piece_filling &p, Py_ssize_t at, eight_units here, eight_units ideographs,
          eight_units gives)
{
    const block_bytes bytes = bytes_of<Packing>(here, gives);
    p.blocks[p.count] = {at, p.given + p.made, bytes.sizes};
    p.count += any_of(ideographs) ? 1 : 0;
    p.made += Packing::pack(bytes, p.bytes + p.made);
}

// Whether the two blocks from `at` on, and the characters beside them, hold no ideograph, which
// then gives nothing; their surrogates are noted.
bool none_near(piece_filling &p, const Py_UCS2 *units, Py_ssize_t at)
{
    const eight_units first = eight_at(units + at - 1);
    const eight_units middle = eight_at(units + at + block - 1);
    const eight_units last = eight_at(units + at + block + 1);
    p.surrogates |= surrogates_in(first) | surrogates_in(middle) | surrogates_in(last);
    return !any_of(may_be_ideographs(first) | may_be_ideographs(middle) | may_be_ideographs(last));
}

// Encodes the blocks from `at` on into a piece, up to piece_size bytes or the text's end; gives
// where it stopped, or -1 at a surrogate.
template <class Packing>
Py_ssize_t fill_piece(blocks_conversion &r, Py_ssize_t at, std::size_t &size)
{
    const Py_UCS2 *const units = r.units;
    const Py_ssize_t length = r.length;
    piece_filling p{reinterpret_cast<unsigned char *>(r.encoded), r.blocks, r.count, r.given};
    bool quiet = true; // the block before gave nothing: the next may well give nothing either
    // Where whole blocks follow one another, the ideographs of each are found once: the next
    // block's, which the block's last character is beside, before the block's own are given.
    bool known = false;
    eight_units here = {};
    eight_units ideographs = {};
    eight_units before = {};
    while (at < length && p.made < piece_size) {
        const bool whole = at > 0 && length - at > 2 * block;
        if (quiet && whole && none_near(p, units, at)) {
            at += 2 * block;
            known = false;
            continue;
        }
        if (whole) {
            if (!known) {
                here = eight_at(units + at);
                ideographs = may_be_ideographs(here);
                before = may_be_ideographs(eight_at(units + at - 1));
            }
            const eight_units next = eight_at(units + at + block);
            const eight_units next_ideographs = may_be_ideographs(next);
            const eight_units gives = ideographs | before | moved_down(ideographs, next_ideographs);
            p.surrogates |= surrogates_in(here);
            quiet = !any_of(gives);
            if (!quiet)
                give<Packing>(p, at, here, ideographs, gives);
            before = moved_up(ideographs, next_ideographs);
            here = next;
            ideographs = next_ideographs;
            known = true;
            at += block;
            continue;
        }
        // The first block and the last ones, whose neighbours may lie outside the text.
        known = false;
        const block_units b = block_at(units, at, length);
        const eight_units block_ideographs = may_be_ideographs(b.here);
        const eight_units gives =
            (block_ideographs | may_be_ideographs(b.before) | may_be_ideographs(b.after)) &
            b.in_text;
        p.surrogates |= surrogates_in(b.here);
        quiet = !any_of(gives);
        if (!quiet)
            give<Packing>(p, at, b.here, block_ideographs, gives);
        at = length - at > block ? at + block : length;
    }
    r.count = p.count;
    size = p.made;
    return any_of(p.surrogates) ? -1 : at;
}

// Writes back the blocks whose bytes the conversion has written by now, which it wrote where
// they were given, and keeps what the others need.
template <class Packing>
void write_back(blocks_conversion &r)
{
    if (!r.same)
        return;
    const std::size_t end = r.kept + r.written;
    const auto *const back = reinterpret_cast<const unsigned char *>(r.written_back);
    eight_units not_three = {};
    std::size_t done = 0;
    for (; done < r.count; ++done) {
        const given_block b = r.blocks[done];
        if (b.offset + size_table.length[b.sizes & 0xFF] + size_table.length[b.sizes >> 8] > end)
            break;
        if (b.offset < r.kept) { // the conversion wrote more than it was given
            r.same = false;
            return;
        }
        const block_read wrote = Packing::unpack(back + (b.offset - r.kept), b.sizes);
        const eight_units here = r.length - b.at >= block ? eight_at(r.units + b.at)
                                                          : block_at(r.units, b.at, r.length).here;
        const eight_units ideographs = may_be_ideographs(here);
        not_three |= ((wrote.first_two >> 8 & 0xF0) ^ 0xE0) & ideographs;
        const eight_units syllables = ((wrote.first_two & 0x0F00) << 4) |
                                      ((wrote.first_two & 0x3F) << 6) | (wrote.third & 0x3F);
        const eight_units put = (syllables & ideographs) | (here & ~ideographs);
        if (r.length - b.at >= block)
            std::memcpy(r.to + b.at, &put, sizeof put);
        else
            std::memcpy(r.to + b.at, &put, 2 * static_cast<std::size_t>(r.length - b.at));
    }
    r.same = !any_of(not_three);
    r.count -= done;
    std::memmove(r.blocks, r.blocks + done, r.count * sizeof *r.blocks);
    const std::size_t from = r.count > 0 && r.blocks[0].offset < end ? r.blocks[0].offset : end;
    std::memmove(r.written_back, r.written_back + (from - r.kept), end - from);
    r.kept = from;
    r.written = end - from;
    // Held back more than its state holds: not as this expects, and read the long way.
    if (r.count > blocks_conversion::held_most)
        r.same = false;
}

template <class Packing>
outcome convert_blocks(blocks_conversion &r)
{
    Py_ssize_t at = 0;
    while (at < r.length && r.same) {
        const Py_ssize_t first = at;
        std::size_t size = 0;
        at = fill_piece<Packing>(r, at, size);
        if (at < 0)
            return outcome::surrogate;
        std::memcpy(r.to + first, r.units + first, 2 * static_cast<std::size_t>(at - first));
        r.written += hanja_text_convert(r.state, r.encoded, size, r.written_back + r.written);
        r.given += size;
        write_back<Packing>(r);
    }
    // Where the conversion wrote otherwise than it was given, its state is ended by the caller,
    // which converts the text again the long way.
    if (r.same) {
        r.written += hanja_text_end(r.state, r.written_back + r.written);
        write_back<Packing>(r);
    }
    return outcome::done;
}

#if (defined(__x86_64__) || defined(__i386__)) && !defined(HANJA_PYTHON_PORTABLE)
// The conversion by SSSE3, every function that it calls compiled into it, and so for SSSE3.
[[gnu::target("ssse3"), gnu::flatten]] outcome convert_blocks_shuffled(blocks_conversion &r)
{
    return convert_blocks<shuffled>(r);
}
#endif

outcome convert_into(hanja_text &state, code_points from, Py_UCS2 *to, bool &same)
{
    auto *const r = static_cast<blocks_conversion *>(PyMem_RawMalloc(sizeof(blocks_conversion)));
    if (r == nullptr)
        return outcome::no_memory;
    new (r) blocks_conversion;
    r->state = &state;
    r->units = static_cast<const Py_UCS2 *>(from.data);
    r->length = from.length;
    r->to = to;
#if (defined(__x86_64__) || defined(__i386__)) && !defined(HANJA_PYTHON_PORTABLE)
    const outcome done = __builtin_cpu_supports("ssse3") ? convert_blocks_shuffled(*r)
                                                         : convert_blocks<lane_by_lane>(*r);
#else
    const outcome done = convert_blocks<lane_by_lane>(*r);
#endif
    same = r->same && r->count == 0 && r->kept + r->written == r->given;
    PyMem_RawFree(r);
    return done;
}

PyObject *converted_whole(hanja_text &state, PyObject *text, unsigned options)
{
    const code_points from = code_points_of(text);
    if (from.kind == PyUnicode_1BYTE_KIND) {
        Py_INCREF(text); // no ideograph in Latin-1: the text is as it was
        return text;
    }
    // A short text costs little either way, and its way needs no memory but the result's; and
    // any style but the reading alone writes more than a character for a Hanja.
    if (from.kind != PyUnicode_2BYTE_KIND ||
        (options & ~(HANJA_TEXT_UTF8 | HANJA_TEXT_AS_LISTED)) != 0 || from.length < long_text)
        return converted(state, text, true);
    PyObject *result = PyUnicode_New(from.length, 0xFFFF);
    if (result == nullptr)
        return nullptr;
    auto *const to = PyUnicode_2BYTE_DATA(result);
    bool same = false;
    outcome done = outcome::done;
    PyThreadState *const waiting = PyEval_SaveThread(); // the GIL, for other threads meanwhile
    done = convert_into(state, from, to, same);
    PyEval_RestoreThread(waiting);
    if (done != outcome::done) {
        Py_DECREF(result);
        return done == outcome::surrogate ? no_surrogates(text) : PyErr_NoMemory();
    }
    if (same)
        return result;
    // Not one character for one after all: the long way, from the start again.
    Py_DECREF(result);
    char rest[HANJA_TEXT_ROOM(0)];
    (void)hanja_text_end(&state, rest);
    return converted(state, text, true);
}

// The text argument: a str; bytes are to be decoded first.
bool is_text(PyObject *text, const char *function)
{
    if (PyUnicode_Check(text))
        return true;
    if (PyBytes_Check(text) || PyByteArray_Check(text))
        PyErr_Format(PyExc_TypeError,
                     "%s() takes a str, not %s: decode it first, as text.decode('utf-8')", function,
                     Py_TYPE(text)->tp_name);
    else
        PyErr_Format(PyExc_TypeError, "%s() takes a str, not %s", function, Py_TYPE(text)->tp_name);
    return false;
}

// The options of a text's style, by its name, as the program's -t, -a, -A, --ruby and -m give
// them; annotate=True, the keyword that came before style, is "annotated". Sets the error and
// gives false for a style it does not know, or for two styles at once.
bool options_of(const char *style, int annotate, int as_listed, unsigned &options)
{
    struct named_style {
        const char *name;
        unsigned option;
    };
    static constexpr named_style styles[] = {
        {"hangul", 0},
        {"annotated", HANJA_TEXT_ANNOTATE},
        {"hangul_first", HANJA_TEXT_HANGUL_FIRST},
        {"ruby", HANJA_TEXT_RUBY},
        {"guesses_marked", HANJA_TEXT_MARK_GUESSES},
    };
    const named_style *named = nullptr;
    for (const named_style &candidate : styles)
        if (std::strcmp(candidate.name, style) == 0)
            named = &candidate;
    if (named == nullptr) {
        PyErr_Format(PyExc_ValueError,
                     R"(style is one of "hangul", "annotated", "hangul_first", "ruby" and )"
                     R"("guesses_marked", not "%s")",
                     style);
        return false;
    }
    if (annotate != 0 && named->option != 0 && named->option != HANJA_TEXT_ANNOTATE) {
        PyErr_Format(PyExc_ValueError, R"(annotate=True is the style "annotated", not "%s")",
                     style);
        return false;
    }
    options = HANJA_TEXT_UTF8 | named->option | (annotate != 0 ? HANJA_TEXT_ANNOTATE : 0U) |
              (as_listed != 0 ? HANJA_TEXT_AS_LISTED : 0U);
    return true;
}

// Dictionaries: files of lines, "金九<tab>김구", mappings of words to readings, or a list of them,
// read in order into one, as the program reads its -d options one after another.

// The most bytes of a dictionary file. A dictionary is words a person has written down, far less
// than this; a path to what has no end, /dev/zero or a pipe that never closes, would otherwise be
// read until memory ran out.
constexpr std::size_t most_file_bytes = std::size_t{32} << 20;

// Dictionaries this large or larger, in bytes, are made ready without the GIL; a smaller one takes
// less time than the wait to take the GIL back from a busy thread.
constexpr std::size_t large_dictionary = 65536;

// The lines of one file or mapping, in memory allocated and freed without the GIL, as they are
// read and made ready without it.
struct lines {
    char *bytes = nullptr;
    std::size_t size = 0;
};

struct dictionary {
    lines *sources = nullptr;
    std::size_t count = 0;
    hanja_dictionary words{};

    dictionary() = default;
    dictionary(const dictionary &) = delete;
    dictionary &operator=(const dictionary &) = delete;
    ~dictionary()
    {
        for (std::size_t i = 0; i < count; ++i)
            PyMem_RawFree(sources[i].bytes);
        PyMem_RawFree(sources);
        PyMem_RawFree(words.words);
    }
};

// A path as its messages name it: as given, a str, or bytes and os.PathLike as the file system
// decodes them; a new reference, or nullptr with the exception set.
PyObject *path_text(PyObject *path)
{
    PyObject *const named = PyOS_FSPath(path);
    if (named == nullptr || PyUnicode_Check(named))
        return named;
    PyObject *const decoded =
        PyUnicode_DecodeFSDefaultAndSize(PyBytes_AS_STRING(named), PyBytes_GET_SIZE(named));
    Py_DECREF(named);
    return decoded;
}

enum class file_outcome { read, failed, too_large, no_memory, interrupted };

// A file being read whole, without the GIL: open, then read on until its end, and never more than
// most_file_bytes and one more byte, which says that it holds more.
struct file_reading {
    const char *name;
    int fd = -1;

    explicit file_reading(const char *path) : name(path) {}

    lines taken;
    std::size_t room = 0;
    int error = 0;
};

// Room for more bytes of the file; false where there is no memory for it.
bool grow(file_reading &f)
{
    std::size_t grown = f.room < 65536 ? 65536 : 2 * f.room;
    if (grown > most_file_bytes + 1)
        grown = most_file_bytes + 1;
    char *const moved = static_cast<char *>(PyMem_RawRealloc(f.taken.bytes, grown));
    if (moved == nullptr)
        return false;
    f.taken.bytes = moved;
    f.room = grown;
    return true;
}

// Opens the file and makes room for it, where its size is known; needs no GIL. Gives `read` where
// the file is open and its bytes are to be read.
file_outcome open_file(file_reading &f)
{
    f.fd = open(f.name, O_RDONLY | O_CLOEXEC);
    if (f.fd < 0) {
        f.error = errno;
        return f.error == EINTR ? file_outcome::interrupted : file_outcome::failed;
    }
    struct stat status {
    };
    if (fstat(f.fd, &status) != 0) {
        f.error = errno;
        return file_outcome::failed;
    }
    // A file's size is known before it is read; a device's or a pipe's only by reading.
    const bool regular = S_ISREG(status.st_mode);
    if (regular && static_cast<std::uintmax_t>(status.st_size) > most_file_bytes)
        return file_outcome::too_large;
    // Room for one byte more than a file holds, where that one would show it grew since.
    f.room = regular ? static_cast<std::size_t>(status.st_size) + 1 : 0;
    f.taken.bytes = static_cast<char *>(PyMem_RawMalloc(f.room > 0 ? f.room : 1));
    return f.taken.bytes != nullptr ? file_outcome::read : file_outcome::no_memory;
}

// Opens the file where it is not open yet and reads on; needs no GIL. Stops where a signal
// interrupts a call that waits, a pipe's open or read, so that its handler runs, and goes on
// where it stopped when called again.
file_outcome read_on(file_reading &f)
{
    if (f.fd < 0) {
        const file_outcome opened = open_file(f);
        if (opened != file_outcome::read)
            return opened;
    }
    for (;;) {
        if (f.taken.size == f.room && !grow(f))
            return file_outcome::no_memory;
        const ssize_t got = ::read(f.fd, f.taken.bytes + f.taken.size, f.room - f.taken.size);
        if (got == 0)
            return file_outcome::read;
        if (got < 0) {
            f.error = errno;
            return f.error == EINTR ? file_outcome::interrupted : file_outcome::failed;
        }
        f.taken.size += static_cast<std::size_t>(got);
        if (f.taken.size > most_file_bytes)
            return file_outcome::too_large;
    }
}

// Reads the whole file at path into `into`, without the GIL, so that other threads run while a
// pipe waits or a large file is read; false with the exception set where it cannot be read or
// holds more than a dictionary may. A signal that comes meanwhile, Ctrl-C, is honoured once the
// GIL is back.
bool read_file(PyObject *path, lines &into)
{
    PyObject *encoded = nullptr;
    if (PyUnicode_FSConverter(path, &encoded) == 0)
        return false;
    file_reading f(PyBytes_AS_STRING(encoded));
    file_outcome outcome = file_outcome::interrupted;
    int signalled = 0;
    while (outcome == file_outcome::interrupted && signalled == 0) {
        PyThreadState *const waiting = PyEval_SaveThread();
        outcome = read_on(f);
        PyEval_RestoreThread(waiting);
        signalled = PyErr_CheckSignals();
    }
    Py_DECREF(encoded);
    if (f.fd >= 0)
        (void)close(f.fd); // read only: nothing to lose
    if (outcome == file_outcome::read && signalled == 0) {
        into = f.taken;
        return true;
    }
    PyMem_RawFree(f.taken.bytes);
    if (signalled != 0)
        return false;
    if (outcome == file_outcome::no_memory) {
        PyErr_NoMemory();
    } else if (outcome == file_outcome::too_large) {
        PyObject *const named = path_text(path);
        if (named != nullptr) {
            PyErr_Format(PyExc_ValueError, "%U: a dictionary holds at most %zu MiB", named,
                         most_file_bytes >> 20);
            Py_DECREF(named);
        }
    } else {
        errno = f.error;
        PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, path);
    }
    return false;
}

// An entry of a mapping of words to readings, in UTF-8; false with the exception set where it
// is not a str of a word and a str of its reading, on a line of their own.
struct entry_bytes {
    const char *word;
    Py_ssize_t word_size;
    const char *reading;
    Py_ssize_t reading_size;
};

bool holds_line_end_or_tab(const char *bytes, Py_ssize_t size)
{
    const char *const end = bytes + size;
    return std::find_if(bytes, end, [](char c) { return c == '\t' || c == '\n' || c == '\r'; }) !=
           end;
}

bool entry_of(PyObject *item, entry_bytes &e)
{
    // What items() gives: a dict's are pairs, another mapping's may be anything.
    if (!PyTuple_Check(item) || PyTuple_GET_SIZE(item) != 2) {
        PyErr_Format(PyExc_TypeError,
                     "dictionary entry %R: a mapping's items() are pairs of a word and its "
                     "reading, not %s",
                     item, Py_TYPE(item)->tp_name);
        return false;
    }
    PyObject *const word = PyTuple_GET_ITEM(item, 0);
    PyObject *const reading = PyTuple_GET_ITEM(item, 1);
    if (!PyUnicode_Check(word) || !PyUnicode_Check(reading)) {
        PyErr_Format(PyExc_TypeError,
                     "dictionary entry %R: a dictionary maps str to str, not %s to %s", item,
                     Py_TYPE(word)->tp_name, Py_TYPE(reading)->tp_name);
        return false;
    }
    e.word = PyUnicode_AsUTF8AndSize(word, &e.word_size);
    e.reading = e.word != nullptr ? PyUnicode_AsUTF8AndSize(reading, &e.reading_size) : nullptr;
    if (e.reading == nullptr)
        return false;
    if (holds_line_end_or_tab(e.word, e.word_size) ||
        holds_line_end_or_tab(e.reading, e.reading_size)) {
        PyErr_Format(PyExc_ValueError,
                     "dictionary entry %R: a word and its reading hold no tab or line end", word);
        return false;
    }
    // Its line would be a comment, and the word dropped without a word said; or, as the first
    // line, its byte order mark skipped, and a word read that is not the one given.
    if (e.word_size > 0 && e.word[0] == '#') {
        PyErr_Format(PyExc_ValueError,
                     "dictionary entry %R: a mapping holds words, and no comments", word);
        return false;
    }
    if (e.word_size >= 3 && std::memcmp(e.word, "\xEF\xBB\xBF", 3) == 0) {
        PyErr_Format(PyExc_ValueError,
                     "dictionary entry %R: a word is of Hanja, and starts with no byte order mark",
                     word);
        return false;
    }
    return true;
}

// The lines of a mapping of words to readings, one for each, in its order; false with the
// exception set.
bool lines_of_mapping(PyObject *mapping, lines &into)
{
    PyObject *const items = PyMapping_Items(mapping);
    if (items == nullptr)
        return false;
    // A list, PyMapping_Items makes sure; and nothing below runs Python code that could change it.
    const Py_ssize_t count = PyList_GET_SIZE(items);
    std::size_t size = 0;
    entry_bytes e{};
    for (Py_ssize_t i = 0; i < count; ++i) {
        if (!entry_of(PyList_GET_ITEM(items, i), e)) {
            Py_DECREF(items);
            return false;
        }
        size += static_cast<std::size_t>(e.word_size + e.reading_size) + 2;
    }
    into.bytes = static_cast<char *>(PyMem_RawMalloc(size + 1));
    if (into.bytes == nullptr) {
        Py_DECREF(items);
        PyErr_NoMemory();
        return false;
    }
    std::size_t at = 0;
    for (Py_ssize_t i = 0; i < count; ++i) {
        (void)entry_of(PyList_GET_ITEM(items, i), e); // as above: its UTF-8 is kept
        std::memcpy(into.bytes + at, e.word, static_cast<std::size_t>(e.word_size));
        at += static_cast<std::size_t>(e.word_size);
        into.bytes[at++] = '\t';
        std::memcpy(into.bytes + at, e.reading, static_cast<std::size_t>(e.reading_size));
        at += static_cast<std::size_t>(e.reading_size);
        into.bytes[at++] = '\n';
    }
    into.size = size;
    Py_DECREF(items);
    return true;
}

bool is_path(PyObject *given)
{
    return PyUnicode_Check(given) || PyBytes_Check(given) ||
           PyObject_HasAttrString(given, "__fspath__") != 0;
}

// A mapping of words to readings: what has items(); a list has __getitem__ too.
bool is_mapping(PyObject *given)
{
    return PyDict_Check(given) ||
           (PyMapping_Check(given) != 0 && PyObject_HasAttrString(given, "items") != 0);
}

// The most words that lines may hold: a word for each line but the empty ones and the comments.
std::size_t most_words(const lines &l)
{
    std::size_t count = 0;
    const char *at = l.bytes;
    const char *const end = l.bytes + l.size;
    while (at < end) {
        const auto *line_end =
            static_cast<const char *>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (line_end == nullptr)
            line_end = end;
        count += line_end > at && *at != '#' ? 1 : 0;
        at = line_end + 1;
    }
    return count;
}

// Where the lines of a dictionary are not all words and readings: of which source, which line
// and why; or that there was no memory for its words.
struct fault {
    std::size_t source = 0;
    std::size_t line = 0;
    const char *why = nullptr;
    bool no_memory = false;
};

// The words of every source, in their order, in one dictionary made ready; needs no GIL.
bool add_words(dictionary &d, fault &f)
{
    std::size_t room = 0;
    for (std::size_t i = 0; i < d.count; ++i)
        room += most_words(d.sources[i]);
    if (room > 0) {
        d.words.words = static_cast<hanja_word *>(PyMem_RawCalloc(room, sizeof(hanja_word)));
        if (d.words.words == nullptr) {
            f.no_memory = true;
            return false;
        }
    }
    d.words.room = room;
    for (std::size_t i = 0; i < d.count; ++i) {
        f.line = hanja_dictionary_add(&d.words, d.sources[i].bytes, d.sources[i].size,
                                      HANJA_TEXT_UTF8, &f.why);
        if (f.line != 0) {
            f.source = i;
            return false;
        }
    }
    hanja_dictionary_ready(&d.words);
    return true;
}

// Sets the exception of a line that is not a word and its reading: a file's by its path and the
// line's number, as the program says it, a mapping's by the word of its entry.
void say_fault(PyObject *source, const lines &l, const fault &f)
{
    if (is_path(source)) {
        PyObject *const named = path_text(source);
        if (named != nullptr) {
            PyErr_Format(PyExc_ValueError, "%U:%zu: %s", named, f.line, f.why);
            Py_DECREF(named);
        }
        return;
    }
    // An entry for each line, its word before the tab, in UTF-8 as the str gave it.
    const char *at = l.bytes;
    const char *const end = l.bytes + l.size;
    for (std::size_t line = 1; line < f.line && at < end; ++line) {
        const auto *const line_end =
            static_cast<const char *>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        at = line_end != nullptr ? line_end + 1 : end;
    }
    const auto *tab =
        static_cast<const char *>(std::memchr(at, '\t', static_cast<std::size_t>(end - at)));
    if (tab == nullptr)
        tab = at;
    PyObject *const word = PyUnicode_DecodeUTF8(at, tab - at, nullptr);
    if (word != nullptr) {
        PyErr_Format(PyExc_ValueError, "dictionary entry %R: %s", word, f.why);
        Py_DECREF(word);
    }
}

// Reads the dictionary given, a path, a mapping or a list of them, into d; false with the
// exception set where it cannot be read or a line or entry of it is not a word and its reading.
bool read_dictionary(PyObject *given, dictionary &d)
{
    const bool path = is_path(given);
    const bool one = path || !(PyList_Check(given) || PyTuple_Check(given));
    if (one && !path && !is_mapping(given)) {
        PyErr_Format(PyExc_TypeError,
                     "dictionary is a path, a mapping of words to readings, or a list of them, "
                     "not %s",
                     Py_TYPE(given)->tp_name);
        return false;
    }
    // Of a list, what it holds now: a mapping's items() or a path's __fspath__ may change it.
    PyObject *const sources = one ? PyTuple_Pack(1, given) : PySequence_Tuple(given);
    if (sources == nullptr)
        return false;
    const auto count = static_cast<std::size_t>(PyTuple_GET_SIZE(sources));
    d.sources = static_cast<lines *>(PyMem_RawCalloc(count > 0 ? count : 1, sizeof(lines)));
    if (d.sources == nullptr) {
        Py_DECREF(sources);
        PyErr_NoMemory();
        return false;
    }
    std::size_t size = 0;
    for (; d.count < count; ++d.count) {
        PyObject *const source = PyTuple_GET_ITEM(sources, static_cast<Py_ssize_t>(d.count));
        lines &l = d.sources[d.count];
        bool taken = false;
        if (is_path(source)) {
            taken = read_file(source, l);
        } else if (is_mapping(source)) {
            taken = lines_of_mapping(source, l);
        } else {
            PyErr_Format(PyExc_TypeError,
                         "dictionary[%zu] is a path or a mapping of words to readings, not %s",
                         d.count, Py_TYPE(source)->tp_name);
        }
        if (!taken) {
            Py_DECREF(sources);
            return false;
        }
        size += l.size;
    }
    fault f;
    bool added = false;
    if (size >= large_dictionary) {
        PyThreadState *const waiting = PyEval_SaveThread();
        added = add_words(d, f);
        PyEval_RestoreThread(waiting);
    } else {
        added = add_words(d, f);
    }
    if (!added) {
        if (f.no_memory)
            PyErr_NoMemory();
        else
            say_fault(PyTuple_GET_ITEM(sources, static_cast<Py_ssize_t>(f.source)),
                      d.sources[f.source], f);
    }
    Py_DECREF(sources);
    return added;
}

// hanja.read

PyObject *read(PyObject * /*module*/, PyObject *args, PyObject *keywords)
{
    static const char *names[] = {"text", "style", "annotate", "as_listed", "dictionary", nullptr};
    PyObject *text = nullptr;
    const char *style = "hangul";
    int annotate = 0;
    int as_listed = 0;
    PyObject *given = Py_None;
    unsigned options = 0;
    if (PyArg_ParseTupleAndKeywords(args, keywords, "O|$sppO:read", const_cast<char **>(names),
                                    &text, &style, &annotate, &as_listed, &given) == 0 ||
        !is_text(text, "read") || !options_of(style, annotate, as_listed, options))
        return nullptr;
    dictionary d;
    if (given != Py_None && !read_dictionary(given, d))
        return nullptr;
    hanja_text state;
    hanja_text_begin_with(&state, options, given != Py_None ? &d.words : nullptr);
    return converted_whole(state, text, options);
}

// hanja.Reader

struct reader {
    PyObject_HEAD hanja_text state;
    dictionary *words; // or none
    bool reading;      // without the GIL, in another thread
    bool may_hold;     // the text so far ends in what may be an ideograph, which may be held back
    bool sees_tags;    // writes ruby, and so must see every < and > of the text
};

// A Reader begins a text at once, so that one that __init__ never saw reads as one with no
// options.
PyObject *reader_new(PyTypeObject *type, PyObject *args, PyObject *keywords)
{
    PyObject *const self = PyType_GenericNew(type, args, keywords);
    if (self != nullptr)
        hanja_text_begin(&reinterpret_cast<reader *>(self)->state, HANJA_TEXT_UTF8);
    return self;
}

void forget(dictionary *words)
{
    if (words == nullptr)
        return;
    words->~dictionary();
    PyMem_Free(words);
}

int reader_init(PyObject *self, PyObject *args, PyObject *keywords)
{
    static const char *names[] = {"style", "annotate", "as_listed", "dictionary", nullptr};
    const char *style = "hangul";
    int annotate = 0;
    int as_listed = 0;
    PyObject *given = Py_None;
    unsigned options = 0;
    if (PyArg_ParseTupleAndKeywords(args, keywords, "|$sppO:Reader", const_cast<char **>(names),
                                    &style, &annotate, &as_listed, &given) == 0 ||
        !options_of(style, annotate, as_listed, options))
        return -1;
    auto *const r = reinterpret_cast<reader *>(self);
    if (r->reading) {
        PyErr_SetString(PyExc_RuntimeError, "the Reader is reading in another thread");
        return -1;
    }
    // The new dictionary is read beside the old one, which the Reader keeps where the new one
    // cannot be read: its text's state reads by the old one's words.
    dictionary *fresh = nullptr;
    if (given != Py_None) {
        void *const room = PyMem_Malloc(sizeof(dictionary));
        if (room == nullptr) {
            PyErr_NoMemory();
            return -1;
        }
        fresh = new (room) dictionary;
        if (!read_dictionary(given, *fresh)) {
            forget(fresh);
            return -1;
        }
    }
    // Reading it ran Python code, a mapping's items(), and let other threads run while a file was
    // read: one of them may be reading by the old words now.
    if (r->reading) {
        forget(fresh);
        PyErr_SetString(PyExc_RuntimeError, "the Reader is reading in another thread");
        return -1;
    }
    forget(r->words);
    r->words = fresh;
    r->may_hold = false;
    r->sees_tags = (options & HANJA_TEXT_RUBY) != 0;
    hanja_text_begin_with(&r->state, options, r->words != nullptr ? &r->words->words : nullptr);
    return 0;
}

void reader_dealloc(PyObject *self)
{
    forget(reinterpret_cast<reader *>(self)->words);
    PyTypeObject *const type = Py_TYPE(self);
    type->tp_free(self);
    Py_DECREF(type);
}

// Whether a piece of text is written as it is, given to a conversion that holds nothing back: so
// it is where it holds no ideograph, nor a surrogate, which is an error.
bool written_as_it_is(const code_points &from)
{
    if (from.kind == PyUnicode_1BYTE_KIND)
        return true;
    if (from.kind != PyUnicode_2BYTE_KIND)
        return false;
    const auto *const units = static_cast<const Py_UCS2 *>(from.data);
    return next_ideograph(units, 0, from.length) == from.length &&
           !holds_surrogate(units, from.length);
}

// The last character of a piece that is written as it is, given to the conversion, whose rules
// may look at it before the next run of ideographs: all that it need see of the piece.
void give_last(hanja_text &state, const code_points &from)
{
    code_points last = from;
    last.at = from.length - 1;
    last.ascii = false;
    char encoded[piece_size + 3];
    const char *piece = nullptr;
    const Py_ssize_t size = next_piece(last, encoded, piece);
    char written_back[HANJA_TEXT_ROOM(4)];
    (void)hanja_text_convert(&state, piece, static_cast<std::size_t>(size), written_back);
}

// The text so far, converted, or what is left of it at the end. A piece that holds no ideograph
// is given back as it is, and the conversion sees only its last character, but where ruby is
// written: there the conversion must see every tag that the piece opens or closes.
PyObject *reader_take(PyObject *self, PyObject *text, bool ending)
{
    auto *const r = reinterpret_cast<reader *>(self);
    if (r->reading) {
        PyErr_SetString(PyExc_RuntimeError, "the Reader is reading in another thread");
        return nullptr;
    }
    const code_points from = code_points_of(text);
    if (!ending && !r->may_hold && !r->sees_tags && written_as_it_is(from)) {
        if (from.length > 0)
            give_last(r->state, from);
        Py_INCREF(text);
        return text;
    }
    r->reading = true;
    PyObject *const result = converted(r->state, text, ending);
    r->reading = false;
    if (result == nullptr) {
        r->may_hold = true; // who knows what was taken before the fault
    } else if (from.length > 0) {
        const Py_UCS4 last = PyUnicode_READ(from.kind, from.data, from.length - 1);
        r->may_hold = last >= 0x10000 || may_be_ideograph(static_cast<Py_UCS2>(last));
    }
    if (ending)
        r->may_hold = false;
    return result;
}

PyObject *reader_feed(PyObject *self, PyObject *text)
{
    if (!is_text(text, "feed"))
        return nullptr;
    return reader_take(self, text, false);
}

PyObject *reader_finish(PyObject *self, PyObject * /*unused*/)
{
    PyObject *const nothing = PyUnicode_New(0, 0);
    if (nothing == nullptr)
        return nullptr;
    PyObject *const result = reader_take(self, nothing, true);
    Py_DECREF(nothing);
    return result;
}

// hanja.hanja_of and hanja.readings_of

// The one character of a str, or -1 with the exception set.
long one_character(PyObject *given, const char *function, const char *kind)
{
    if (!PyUnicode_Check(given)) {
        PyErr_Format(PyExc_TypeError, "%s() takes a str, not %s", function,
                     Py_TYPE(given)->tp_name);
        return -1;
    }
    if (PyUnicode_GET_LENGTH(given) != 1) {
        PyErr_Format(PyExc_ValueError, "%s() takes one %s, not %R", function, kind, given);
        return -1;
    }
    return static_cast<long>(PyUnicode_READ_CHAR(given, 0));
}

PyObject *answer(const char *found, PyObject *given, const char *function, const char *kind)
{
    if (found == nullptr) {
        PyErr_Format(PyExc_ValueError, "%s() takes one %s, not %R", function, kind, given);
        return nullptr;
    }
    return PyUnicode_FromString(found);
}

using lookup = const char *(*)(uint_least32_t);

// A lookup of one character of the kind, narrow or wide; format and names as
// PyArg_ParseTupleAndKeywords takes them, for the character and wide.
PyObject *look_up(PyObject *args, PyObject *keywords, const char *format, const char *names[],
                  const char *function, const char *kind, lookup narrow, lookup widened)
{
    PyObject *given = nullptr;
    int wide = 0;
    if (PyArg_ParseTupleAndKeywords(args, keywords, format, const_cast<char **>(names), &given,
                                    &wide) == 0)
        return nullptr;
    const long c = one_character(given, function, kind);
    if (c < 0)
        return nullptr;
    return answer((wide != 0 ? widened : narrow)(static_cast<uint_least32_t>(c)), given, function,
                  kind);
}

PyObject *hanja_of(PyObject * /*module*/, PyObject *args, PyObject *keywords)
{
    static const char *names[] = {"syllable", "wide", nullptr};
    return look_up(args, keywords, "O|$p:hanja_of", names, "hanja_of", "Hangul syllable",
                   lookup_hanja_utf8, lookup_hanja_wide_utf8);
}

PyObject *readings_of(PyObject * /*module*/, PyObject *args, PyObject *keywords)
{
    static const char *names[] = {"ideograph", "wide", nullptr};
    return look_up(args, keywords, "O|$p:readings_of", names, "readings_of", "CJK ideograph",
                   lookup_readings_utf8, lookup_readings_wide_utf8);
}

// The module.

PyMethodDef reader_methods[] = {
    {"feed", reader_feed, METH_O,
     "feed(text: str) -> str\n--\n\n"
     "The next piece of the text, cut anywhere: what of the text so far is decided."},
    {"finish", reader_finish, METH_NOARGS,
     "finish() -> str\n--\n\n"
     "Ends the text: what was held back. The Reader then begins a text again."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot reader_slots[] = {
    {Py_tp_doc, const_cast<char *>(
                    "Reader(*, style=\"hangul\", annotate=False, as_listed=False,\n"
                    "       dictionary=None)\n--\n\n"
                    "Reads a text that comes in pieces, a line at a time from a file, say: the\n"
                    "same text, however it is cut, reads as read() reads it whole, with the\n"
                    "same options and dictionary. An __init__ that fails leaves the Reader as\n"
                    "it was.")},
    {Py_tp_new, reinterpret_cast<void *>(reader_new)},
    {Py_tp_init, reinterpret_cast<void *>(reader_init)},
    {Py_tp_dealloc, reinterpret_cast<void *>(reader_dealloc)},
    {Py_tp_methods, reader_methods},
    {0, nullptr},
};

PyType_Spec reader_spec = {"hanja.Reader", sizeof(reader), 0, Py_TPFLAGS_DEFAULT, reader_slots};

PyMethodDef functions[] = {
    {"read", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(read)),
     METH_VARARGS | METH_KEYWORDS,
     "read(text, *, style=\"hangul\", annotate=False, as_listed=False, dictionary=None)\n"
     "--\n\n"
     "The text with each Hanja written as its Hangul reading, as hanja -tu writes it, in\n"
     "a style: \"hangul\", the reading alone (-t); \"annotated\", each run of Hanja kept\n"
     "with its reading after it in parentheses (-a; annotate=True says it too);\n"
     "\"hangul_first\", the reading with the run after it (-A); \"ruby\", HTML ruby for the\n"
     "runs outside tags (--ruby); \"guesses_marked\", the reading alone but where it is a\n"
     "guess, then the run after it (-m). As listed, with no initial-sound rule (-n); and\n"
     "read by the words of a dictionary\n"
     "(-d), which win over the word list and the rules: a path (str, bytes or os.PathLike)\n"
     "to a file of at most 32 MiB of lines of a word, a tab and its reading; a mapping of\n"
     "words to readings; or a list or tuple of them, read in order as repeated -d options\n"
     "are, the one given first winning where two words as long match at the same place."},
    {"hanja_of", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(hanja_of)),
     METH_VARARGS | METH_KEYWORDS,
     "hanja_of(syllable, *, wide=False)\n--\n\n"
     "The Hanja of KS X 1001 read as the Hangul syllable, as hanja -u answers; wide, then\n"
     "every other ideograph that Unihan reads so (-ux). Empty for a syllable without."},
    {"readings_of", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(readings_of)),
     METH_VARARGS | METH_KEYWORDS,
     "readings_of(ideograph, *, wide=False)\n--\n\n"
     "The readings of the ideograph in KS X 1001, as hanja -ru answers; wide, Unihan's for\n"
     "one that KS X 1001 lacks (-rux). Empty for an ideograph without."},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef module = {
    PyModuleDef_HEAD_INIT,
    "hanja",
    "Korean text: each Hanja written as its Hangul reading, and the Hanja of KS X 1001 by\n"
    "their readings and back, from the hanja library.",
    -1,
    functions,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

} // namespace

// The one name the module exports, whose visibility Python 3.8's PyMODINIT_FUNC leaves to the
// build, which hides every other.
extern "C" __attribute__((visibility("default"))) PyObject *PyInit_hanja(void);

PyMODINIT_FUNC PyInit_hanja(void)
{
    PyObject *const m = PyModule_Create(&module);
    if (m == nullptr)
        return nullptr;
    PyObject *const type = PyType_FromSpec(&reader_spec);
    if (type == nullptr) {
        Py_DECREF(m);
        return nullptr;
    }
    // PyModule_AddObject takes the type only where it succeeds (PyModule_AddObjectRef, which
    // never takes it, is Python 3.10's): once it has, the type is the module's to free.
    if (PyModule_AddObject(m, "Reader", type) != 0) {
        Py_DECREF(type);
        Py_DECREF(m);
        return nullptr;
    }
    if (PyModule_AddStringConstant(m, "__version__", HANJA_VERSION) != 0) {
        Py_DECREF(m);
        return nullptr;
    }
    return m;
}

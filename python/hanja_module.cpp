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
    Py_ssize_t at = 0;       // the next one
    std::size_t written = 0; // bytes of UTF-8 before it
};

code_points code_points_of(PyObject *text)
{
    return {PyUnicode_KIND(text), PyUnicode_IS_ASCII(text) != 0, PyUnicode_DATA(text),
            PyUnicode_GET_LENGTH(text)};
}

// An ideograph of the Basic Multilingual Plane, which the conversion may write as a syllable: its
// place in the str, and where its UTF-8 starts in the whole text's.
struct ideograph_place {
    Py_ssize_t index;
    std::size_t offset;
};

// Those of a text not yet written, in order; a piece holds fewer than a third of its bytes, and
// the conversion holds back fewer than a hundred.
struct ideograph_places {
    static constexpr std::size_t most = piece_size / 3 + 128;
    ideograph_place place[most];
    std::size_t first = 0;
    std::size_t count = 0;
};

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

// Encodes code points from `at` on into out, which holds piece_size bytes and 3 more, noting the
// places of ideographs where asked; gives how many bytes, or -1 at a surrogate, which UTF-8
// cannot hold.
template <class Unit>
Py_ssize_t encode_units(code_points &from, char *out, ideograph_places *noted)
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
            if (noted != nullptr && may_be_ideograph(c)) {
                const std::size_t last = (noted->first + noted->count++) % ideograph_places::most;
                noted->place[last] = {
                    at, from.written +
                            static_cast<std::size_t>(o - reinterpret_cast<unsigned char *>(out))};
            }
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
    const auto size = static_cast<std::size_t>(o - reinterpret_cast<unsigned char *>(out));
    from.written += size;
    return static_cast<Py_ssize_t>(size);
}

// The next piece of UTF-8 of the str: where it is, in the str itself or in out; its size, or -1
// at a surrogate.
Py_ssize_t next_piece(code_points &from, char *out, const char *&piece,
                      ideograph_places *noted = nullptr)
{
    if (from.ascii) {
        const Py_ssize_t left = from.length - from.at;
        const Py_ssize_t size =
            left < static_cast<Py_ssize_t>(piece_size) ? left : static_cast<Py_ssize_t>(piece_size);
        piece = static_cast<const char *>(from.data) + from.at;
        from.at += size;
        from.written += static_cast<std::size_t>(size);
        return size;
    }
    piece = out;
    switch (from.kind) {
    case PyUnicode_1BYTE_KIND:
        return encode_units<Py_UCS1>(from, out, noted);
    case PyUnicode_2BYTE_KIND:
        return encode_units<Py_UCS2>(from, out, noted);
    default:
        return encode_units<Py_UCS4>(from, out, noted);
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

// A whole text of two bytes a code point, not annotated, converted into its result at once. Each
// character of it writes one, of as many bytes: a Hanja its syllable, three bytes as the Hanja's,
// and all else itself; and what a run of ideographs writes depends on the run and on the
// characters just before it and just after it alone. So the result is the text with the places
// of its ideographs written over, and only the runs and the characters beside them need to be
// converted: they are given to the conversion one after another, and the rest of the text, most
// of it, is only looked at. Where the conversion does not write as many bytes after all, the
// result is not the text's, and `same` false.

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

struct runs_conversion {
    hanja_text *state;
    Py_UCS2 *to;
    char encoded[piece_size + 3];
    std::size_t encoded_size = 0;
    std::size_t given = 0;   // bytes given to the conversion before those of encoded
    std::size_t written = 0; // bytes it has written before those of written_piece
    char written_piece[HANJA_TEXT_ROOM(piece_size)];
    ideograph_places noted;
    bool same = true;
};

// Writes the syllables of the ideographs whose bytes the conversion has written by now, which it
// wrote at the same places as their own.
void write_over(runs_conversion &r, std::size_t made)
{
    ideograph_places &noted = r.noted;
    while (noted.count > 0 && r.same) {
        const ideograph_place &p = noted.place[noted.first];
        if (p.offset + 3 > r.written + made)
            break;
        r.same = p.offset >= r.written;
        if (!r.same)
            break;
        const auto *const b =
            reinterpret_cast<const unsigned char *>(r.written_piece + (p.offset - r.written));
        r.same = (b[0] & 0xF0) == 0xE0;
        r.to[p.index] =
            static_cast<Py_UCS2>((b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F));
        noted.first = (noted.first + 1) % ideograph_places::most;
        --noted.count;
    }
    r.written += made;
}

void give_encoded(runs_conversion &r)
{
    write_over(r, hanja_text_convert(r.state, r.encoded, r.encoded_size, r.written_piece));
    r.given += r.encoded_size;
    r.encoded_size = 0;
}

// Gives the characters from..to of the text to the conversion; false at a surrogate.
bool give(runs_conversion &r, const Py_UCS2 *units, Py_ssize_t from, Py_ssize_t to)
{
    for (Py_ssize_t at = from; at < to; ++at) {
        if (r.encoded_size >= piece_size)
            give_encoded(r);
        const Py_UCS4 c = units[at];
        auto *const o = reinterpret_cast<unsigned char *>(r.encoded + r.encoded_size);
        unsigned char *end = nullptr;
        if (c < 0x800) {
            end = put_one_or_two_bytes(c, o);
        } else {
            if (is_surrogate(c))
                return false;
            if (may_be_ideograph(c)) {
                ideograph_places &noted = r.noted;
                noted.place[(noted.first + noted.count++) % ideograph_places::most] = {
                    at, r.given + r.encoded_size};
            }
            end = put_three_bytes(c, o);
        }
        r.encoded_size += static_cast<std::size_t>(end - o);
    }
    return true;
}

// Whether the text holds a surrogate from `at` on, which UTF-8 cannot hold, and which the runs
// alone would not show.
bool holds_surrogate(const Py_UCS2 *units, Py_ssize_t length)
{
    eight_units found = {};
    Py_ssize_t at = 0;
    for (; at + 8 <= length; at += 8)
        found |= reinterpret_cast<eight_units>((eight_at(units + at) & 0xF800) == 0xD800);
    bool any = any_of(found);
    for (; at < length; ++at)
        any |= is_surrogate(units[at]);
    return any;
}

outcome convert_into(hanja_text &state, code_points from, Py_UCS2 *to, bool &same)
{
    const auto *const units = static_cast<const Py_UCS2 *>(from.data);
    const Py_ssize_t length = from.length;
    if (holds_surrogate(units, length))
        return outcome::surrogate;
    auto *const r = static_cast<runs_conversion *>(PyMem_RawMalloc(sizeof(runs_conversion)));
    if (r == nullptr)
        return outcome::no_memory;
    new (r) runs_conversion;
    r->state = &state;
    r->to = to;
    std::memcpy(to, units, 2 * static_cast<std::size_t>(length));
    Py_ssize_t given_to = 0; // the characters before it are given, or need not be
    for (Py_ssize_t at = next_ideograph(units, 0, length); at < length && r->same;
         at = next_ideograph(units, given_to, length)) {
        Py_ssize_t end = at + 1;
        while (end < length && may_be_ideograph(units[end]))
            ++end;
        const Py_ssize_t first = at > given_to ? at - 1 : given_to; // the one before the run
        given_to = end < length ? end + 1 : end;                    // and the one after it
        (void)give(*r, units, first, given_to);
    }
    give_encoded(*r);
    write_over(*r, hanja_text_end(&state, r->written_piece));
    same = r->same && r->noted.count == 0 && r->written == r->given;
    PyMem_RawFree(r);
    return outcome::done;
}

PyObject *converted_whole(hanja_text &state, PyObject *text, unsigned options)
{
    const code_points from = code_points_of(text);
    if (from.kind == PyUnicode_1BYTE_KIND) {
        Py_INCREF(text); // no ideograph in Latin-1: the text is as it was
        return text;
    }
    // A short text costs little either way, and its way needs no memory but the result's.
    if (from.kind != PyUnicode_2BYTE_KIND || (options & HANJA_TEXT_ANNOTATE) != 0 ||
        from.length < long_text)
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

unsigned options_of(int annotate, int as_listed)
{
    return HANJA_TEXT_UTF8 | (annotate != 0 ? HANJA_TEXT_ANNOTATE : 0U) |
           (as_listed != 0 ? HANJA_TEXT_AS_LISTED : 0U);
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
    const bool one = is_path(given) || !(PyList_Check(given) || PyTuple_Check(given));
    if (one && !is_path(given) && !is_mapping(given)) {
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
    static const char *names[] = {"text", "annotate", "as_listed", "dictionary", nullptr};
    PyObject *text = nullptr;
    int annotate = 0;
    int as_listed = 0;
    PyObject *given = Py_None;
    if (PyArg_ParseTupleAndKeywords(args, keywords, "O|$ppO:read", const_cast<char **>(names),
                                    &text, &annotate, &as_listed, &given) == 0 ||
        !is_text(text, "read"))
        return nullptr;
    dictionary d;
    if (given != Py_None && !read_dictionary(given, d))
        return nullptr;
    hanja_text state;
    const unsigned options = options_of(annotate, as_listed);
    hanja_text_begin_with(&state, options, given != Py_None ? &d.words : nullptr);
    return converted_whole(state, text, options);
}

// hanja.Reader

struct reader {
    PyObject_HEAD hanja_text state;
    dictionary *words; // or none
    bool reading;      // without the GIL, in another thread
    bool may_hold;     // the text so far ends in what may be an ideograph, which may be held back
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
    static const char *names[] = {"annotate", "as_listed", "dictionary", nullptr};
    int annotate = 0;
    int as_listed = 0;
    PyObject *given = Py_None;
    if (PyArg_ParseTupleAndKeywords(args, keywords, "|$ppO:Reader", const_cast<char **>(names),
                                    &annotate, &as_listed, &given) == 0)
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
    hanja_text_begin_with(&r->state, options_of(annotate, as_listed),
                          r->words != nullptr ? &r->words->words : nullptr);
    return 0;
}

void reader_dealloc(PyObject *self)
{
    forget(reinterpret_cast<reader *>(self)->words);
    PyTypeObject *const type = Py_TYPE(self);
    type->tp_free(self);
    Py_DECREF(type);
}

// The text so far, converted, or what is left of it at the end.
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

PyObject *reader_take(PyObject *self, PyObject *text, bool ending)
{
    auto *const r = reinterpret_cast<reader *>(self);
    if (r->reading) {
        PyErr_SetString(PyExc_RuntimeError, "the Reader is reading in another thread");
        return nullptr;
    }
    const code_points from = code_points_of(text);
    if (!ending && !r->may_hold && written_as_it_is(from)) {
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
                    "Reader(*, annotate=False, as_listed=False, dictionary=None)\n--\n\n"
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
     "read(text, *, annotate=False, as_listed=False, dictionary=None)\n--\n\n"
     "The text with each Hanja written as its Hangul reading, as hanja -tu writes it:\n"
     "annotated, each run of Hanja kept with its reading after it in parentheses (-au);\n"
     "as listed, with no initial-sound rule (-n); and read by the words of a dictionary\n"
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

// What the table generator's phases share (generator.h).

#include "generator.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace hanja::generator
{

int faults = 0;

// NOLINTNEXTLINE(cert-dcl50-cpp): printf's own way, which the format attribute checks
void fault(const char *path, int line, const char *format, ...)
{
    if (++faults > most_faults_told)
        return;
    if (line > 0)
        (void)std::fprintf(stderr, "%s:%d: ", path, line);
    else
        (void)std::fprintf(stderr, "%s: ", path);
    std::va_list arguments;
    va_start(arguments, format);
    (void)std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    (void)std::fputc('\n', stderr);
}

[[noreturn]] void fail(const char *what, const char *path)
{
    (void)std::fprintf(stderr, "make_tables: %s %s: %s\n", what, path, std::strerror(errno));
    std::exit(EXIT_FAILURE);
}

void *allocated(std::size_t count, std::size_t size, const char *what)
{
    void *const memory = std::calloc(count, size);
    if (memory == nullptr)
        fail("cannot allocate for", what);
    return memory;
}

void add_reading(readings &r, int run)
{
    if (r.count > 0 && r.run[r.count - 1] == run)
        return; // codes in code order: a run's codes follow one another
    if (r.count < most_readings)
        r.run[r.count++] = run;
}

char32_t unified_form(const data &d, char32_t c)
{
    const int index = unicode::hanja_block_index(c);
    return index >= 0 && d.decomposition_of[index] != 0 ? d.decomposition_of[index] : c;
}

int form_index(const data &d, char32_t c)
{
    return unicode::hanja_block_index(unified_form(d, c));
}

character_text text_of(char32_t c)
{
    character_text text{};
    unicode::encode_utf8(c, text.bytes);
    return text;
}

name name_of_run(const run &r)
{
    name n{};
    (void)std::snprintf(n.text, sizeof n.text, "%s %04X", text_of(r.syllable).bytes, r.code);
    return n;
}

name name_of_hanja(const data &d, int position)
{
    name n{};
    (void)std::snprintf(n.text, sizeof n.text, "%s %04X", text_of(d.converted[position]).bytes,
                        code_of_position(position));
    return n;
}

// The child of a node of the trie of words whose syllable is this one, or 0.
int child_in_trie(const data &d, int node, int syllable)
{
    for (int child = d.nodes[node].first_child; child != 0; child = d.nodes[child].next_sibling)
        if (d.nodes[child].syllable == syllable)
            return child;
    return 0;
}

} // namespace hanja::generator

// Derives the tables of the library (tables.h) from its data files and writes them as C++ source.
// The data is stated once, in the form a person checks it against KS X 1001's charts and Unicode's
// own files; everything else follows from it here, in four phases that hand on what they read and
// derive in one struct (generator.h): read the files, check what they state together, index the
// Hanja by character and by reading, and write the tables. A slip in the data fails the build
// with a message that names the file, the line and the syllable or Hanja at fault, as a compiler
// names a line of code; nothing is written then.
//
// usage: make_tables DATA_DIRECTORY OUTPUT_FILE

#include "generator.h"

#include <cstdlib>
#include <new>

using namespace hanja::generator;

namespace
{

// Each phase goes on only from data that the phase before it found sound.
bool sound()
{
    if (faults == 0)
        return true;
    if (faults > most_faults_told)
        (void)std::fprintf(stderr, "make_tables: %d faults in all\n", faults);
    return false;
}

// The phases, in their order.
int make_tables(data &d, const char *output_path)
{
    read_syllables(d);
    read_compatibility(d);
    read_readings(d);
    if (!sound())
        return EXIT_FAILURE;
    index_hanja(d);
    check_repeats(d);
    check_characters(d);
    read_main_readings(d);
    check_rule_syllables(d);
    if (!sound())
        return EXIT_FAILURE;
    read_words(d);
    read_unihan(d);
    if (!sound())
        return EXIT_FAILURE;
    read_tool_words(d);
    read_surnames(d);
    check_tool_words(d);
    if (!sound())
        return EXIT_FAILURE;
    number_readings(d);
    write_tables(d, output_path);
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        (void)std::fputs("usage: make_tables DATA_DIRECTORY OUTPUT_FILE\n", stderr);
        return EXIT_FAILURE;
    }
    // Too large for the stack, and allocated by the C library, so that the generator needs no C++
    // library to link against or to load: it is built and run at every build.
    void *const memory = allocated(1, sizeof(data), argv[1]);
    data *const d = new (memory) data();
    d->directory = argv[1];
    const int status = make_tables(*d, argv[2]);
    std::free(memory);
    return status;
}

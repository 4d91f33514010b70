// The program's text filter, run in-process on streams that fail where a test says.

#include "converse.h"
#include "faulty_file.h"

#include <hanja/hanja.h>

#include <filter.h>
#include <output.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{

// Text to a write that fails, once, at each write in turn: nothing after it, the start of the
// right text before it, and the status says so.
TEST(TextToFailingWrite, WritesNothingAfterItAndFailsWith255)
{
    std::string text;
    while (text.size() < 600000)
        text += "大韓民國의 憲法은 國際聯合\n";
    std::FILE *input = std::tmpfile();
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), input), text.size());
    ASSERT_EQ(std::fflush(input), 0);
    const char *no_files[] = {"-"};
    const auto convert_into = [&](faulty_file &file) {
        EXPECT_EQ(lseek(fileno(input), 0, SEEK_SET), 0);
        std::FILE *out = open_faulty(file, "w");
        EXPECT_NE(out, nullptr);
        memory_output err;
        const outcome result =
            convert_files(no_files, HANJA_TEXT_UTF8, fileno(input), out, err.stream);
        (void)std::fclose(err.stream);
        EXPECT_EQ(err.written(), "");
        return result;
    };
    faulty_file whole;
    ASSERT_EQ(status_of(convert_into(whole)), exit_success);
    const std::string right = whole.written;
    ASSERT_EQ(right.size(), text.size());
    ASSERT_GE(whole.writes, 4);
    for (int failing = 1; failing <= whole.writes; ++failing) {
        faulty_file file{.fail_write = failing, .error = ENOSPC};
        const outcome result = convert_into(file);
        EXPECT_EQ(result.write_error, ENOSPC) << "write " << failing;
        EXPECT_EQ(file.writes, failing) << "written to after write " << failing;
        EXPECT_EQ(right.compare(0, file.written.size(), file.written), 0) << "write " << failing;
    }
    (void)std::fclose(input);
}

} // namespace

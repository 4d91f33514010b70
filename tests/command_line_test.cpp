// The reading of the command line, in-process, for what a run of the program cannot show.

#include <command_line.h>

#include <gtest/gtest.h>

namespace
{

// A program started with no arguments at all, not even its name, asks its question.
TEST(CommandLine, OfNoArgumentsAtAllIsTheDialogue)
{
    char *no_arguments[] = {nullptr};
    EXPECT_EQ(read_command_line(0, no_arguments).asked, request::dialogue);
}

} // namespace

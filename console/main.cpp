#include "dialogue.h"

#include <cstdio>

// Arguments and environment are not looked at: the tool asks one question and answers it.
int main()
{
    return query_dialogue(stdin, stdout);
}

/* Defines one function that takes no arguments and returns 0. */
int nothing(void);

int nothing(void)
{
    return 0;
}

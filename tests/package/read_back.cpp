// The same consumer, compiled as C++.
#include "read_back.c"

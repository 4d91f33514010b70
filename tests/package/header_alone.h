/* The public header, included alone: what a consumer compiles first. */
#include <hanja/hanja.h>

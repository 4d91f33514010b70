// What the kernel says of an open file (file_identity.h).

#include "file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Asks statx about the descriptor itself, through an empty path; on failure the defaults stay, so
// regular is false.
file_identity identity_of(int fd)
{
    struct statx about = {};
    file_identity id;
    if (syscall(SYS_statx, fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_SIZE, &about) ==
        0) {
        id.regular = S_ISREG(about.stx_mode);
        // Widened before the shift, so major 8, minor 1 gives 0x800000001.
        id.device =
            static_cast<unsigned long long>(about.stx_dev_major) << 32 | about.stx_dev_minor;
        id.inode = about.stx_ino;
        id.size = about.stx_size;
    }
    return id;
}

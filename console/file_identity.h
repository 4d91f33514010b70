#ifndef HANJA_CONSOLE_FILE_IDENTITY_H
#define HANJA_CONSOLE_FILE_IDENTITY_H

// What is known of the file open at fd: whether it is a regular file, which one, and its size.
// Asked of the kernel by statx(2) through syscall(2), whose symbol version the program needs
// anyway: the C library's fstat would add a version of its own, which the loader checks at every
// start of the program, for a question that only a text asks. A kernel that cannot say leaves
// the file unknown.
struct file_identity {
    bool regular = false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    unsigned long long size = 0;
};

file_identity identity_of(int fd);

#endif

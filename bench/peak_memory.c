/*
 * Runs a command, as a compiler launcher does, and appends the peak resident memory of its
 * process, in kilobytes, to the file that HANJA_PEAK_MEMORY_LOG names; then exits as it did.
 *
 * usage: HANJA_PEAK_MEMORY_LOG=FILE peak_memory COMMAND [ARGUMENT ...]
 */
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    const char *log_name = getenv("HANJA_PEAK_MEMORY_LOG");
    pid_t child;
    int status;
    struct rusage usage;
    FILE *log;
    if (argc < 2 || log_name == NULL) {
        (void)fputs("usage: HANJA_PEAK_MEMORY_LOG=FILE peak_memory COMMAND [ARGUMENT ...]\n",
                    stderr);
        return 2;
    }
    child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        perror(argv[1]);
        _exit(127);
    }
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        perror("peak_memory");
        return 2;
    }
    log = fopen(log_name, "a");
    if (log == NULL || fprintf(log, "%ld %s\n", usage.ru_maxrss, argv[1]) < 0 || fclose(log) != 0) {
        perror(log_name);
        return 2;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/* The floor of a printed run: read the daily price file once and write a printed stream of
 * the same length once, from memory. No chart is computed; what is left over the floor in
 * djichart's run is the chart's own work and the program's overhead.
 *   print_floor DAILY_FILE OUT_FILE BYTES */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static void fail(const char* what) {
    perror(what);
    exit(1);
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: print_floor DAILY_FILE OUT_FILE BYTES\n");
        return 2;
    }
    int in = open(argv[1], O_RDONLY);
    struct stat info;
    if (in < 0 || fstat(in, &info) != 0) fail(argv[1]);
    size_t dailySize = (size_t)info.st_size;
    unsigned char* daily = malloc(dailySize ? dailySize : 1);
    size_t got = 0;
    while (got < dailySize) {
        ssize_t n = read(in, daily + got, dailySize - got);
        if (n <= 0) fail(argv[1]);
        got += (size_t)n;
    }
    close(in);

    size_t size = strtoull(argv[3], NULL, 10);
    /* The stream in memory, of bytes that depend on the records so that the read is not for
     * nothing, then written in one call. */
    unsigned char* stream = malloc(size ? size : 1);
    size_t filled = dailySize < size ? dailySize : size;
    memcpy(stream, daily, filled);
    while (filled > 0 && filled < size) {
        size_t more = filled < size - filled ? filled : size - filled;
        memcpy(stream + filled, stream, more);
        filled += more;
    }

    int out = open(argv[2], O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out < 0) fail(argv[2]);
    size_t put = 0;
    while (put < size) {
        ssize_t n = write(out, stream + put, size - put);
        if (n <= 0) fail(argv[2]);
        put += (size_t)n;
    }
    if (close(out) != 0) fail(argv[2]);
    free(stream);
    free(daily);
    return 0;
}

/* A terminal of 80 x 25 on a pseudo-terminal that runs COMMAND, presses Enter once WORD has
 * been shown (if ever), and ends with the command's exit status when the command has ended. It answers the cursor position report
 * (ESC [ 6 n) with row 1, column 1, and nothing else, as a terminal that knows no device
 * attributes; with -s it answers nothing at all. bench/floor-frontends builds it with cc.
 *   pty_terminal [-s] WORD COMMAND [ARGS...] */
#define _GNU_SOURCE
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

enum { kTimeout_ms = 10000 };

static void say(int fd, const char* text) {
    if (write(fd, text, strlen(text)) < 0) {
        perror("pty_terminal");
    }
}

int main(int argc, char** argv) {
    int first = 1;
    const int silent = argc > 1 && strcmp(argv[1], "-s") == 0;
    first += silent;
    if (argc < first + 2) {
        fprintf(stderr, "usage: pty_terminal [-s] WORD COMMAND [ARGS...]\n");
        return 2;
    }
    const char* word = argv[first];
    struct winsize size = {.ws_row = 25, .ws_col = 80};
    int master = -1;
    const pid_t child = forkpty(&master, NULL, NULL, &size);
    if (child < 0) {
        perror("pty_terminal");
        return 1;
    }
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        execvp(argv[first + 1], argv + first + 1);
        perror("pty_terminal");
        _exit(127);
    }
    /* What the command wrote, kept whole: it writes a screen or two. */
    size_t length = 0;
    size_t capacity = 1 << 16;
    char* shown = malloc(capacity);
    size_t answered = 0; /* the queries up to here are answered */
    int pressed = 0;
    for (;;) {
        struct pollfd out = {.fd = master, .events = POLLIN};
        if (poll(&out, 1, kTimeout_ms) <= 0) {
            fprintf(stderr, "pty_terminal: %s showed nothing for %d ms\n", argv[first + 1],
                    kTimeout_ms);
            kill(child, SIGKILL);
            break;
        }
        if (length == capacity) {
            capacity *= 2;
            shown = realloc(shown, capacity);
        }
        const ssize_t got = read(master, shown + length, capacity - length);
        if (got <= 0) {
            break; /* the command has ended, and the terminal with it */
        }
        length += (size_t)got;
        for (char* query = memmem(shown + answered, length - answered, "\x1b[6n", 4); query != NULL;
             query = memmem(shown + answered, length - answered, "\x1b[6n", 4)) {
            answered = (size_t)(query - shown) + 4;
            if (!silent) {
                say(master, "\x1b[1;1R");
            }
        }
        if (!pressed && memmem(shown, length, word, strlen(word)) != NULL) {
            pressed = 1;
            say(master, "\r");
        }
    }
    free(shown);
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return 1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

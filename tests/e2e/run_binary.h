#pragma once
// Runs the built djichart as a child process, the way the end-to-end tests of its headless
// runs need it: in a folder of the test, with a given standard input and no display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/outcome.h"
#include "support/temp_dir.h"

namespace dji::test {

// The pointers execve takes: the texts of `strings`, then a null.
inline std::vector<char*> nullTerminated(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace dji::test

namespace dji::test {

// Runs djichart in `dir` with `args`, standard input from `input`, standard output and error
// into files, and no display in its environment.
inline Outcome runDjichart(const TempDir& dir, const std::vector<std::string>& args,
                           const std::string& input = "") {
    writeFile(dir / ".stdin", input);
    const std::string in = (dir / ".stdin").string();
    const std::string out = (dir / ".stdout").string();
    const std::string err = (dir / ".stderr").string();
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!std::string_view(*e).starts_with("DISPLAY=") &&
            !std::string_view(*e).starts_with("WAYLAND_DISPLAY=")) {
            env.emplace_back(*e);
        }
    }
    std::vector<std::string> command{DJICHART_BINARY};
    command.insert(command.end(), args.begin(), args.end());
    const std::vector<char*> argv = nullTerminated(command);
    const std::vector<char*> envp = nullTerminated(env);
    const pid_t pid = fork();
    if (pid == 0) {
        const auto redirect = [](const std::string& path, int flags, int fd) {
            const int opened = open(path.c_str(), flags, 0644);
            if (opened < 0 || dup2(opened, fd) < 0) {
                _exit(126);
            }
            close(opened);
        };
        redirect(in, O_RDONLY, 0);
        redirect(out, O_WRONLY | O_CREAT | O_TRUNC, 1);
        redirect(err, O_WRONLY | O_CREAT | O_TRUNC, 2);
        if (chdir(dir.path().c_str()) != 0) {
            _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    Outcome run;
    int wstatus = 0;
    if (pid < 0 || waitpid(pid, &wstatus, 0) != pid || !WIFEXITED(wstatus)) {
        ADD_FAILURE() << "djichart did not run to an exit";
        return run;
    }
    run.status = WEXITSTATUS(wstatus);
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

}  // namespace dji::test

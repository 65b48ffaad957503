#pragma once
// Runs the built djichart as a child process, the way the end-to-end tests of its headless
// runs need it: in a folder of the test, with a given standard input and no display; and
// what such runs read and write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/outcome.h"
#include "support/price_fixture.h"
#include "support/temp_dir.h"

namespace dji::test {

// The pointers execve takes: the texts of `strings`, then a null.
inline std::vector<char*> nullTerminated(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A run that has not ended by then is ended by SIGALRM: a hang fails its test.
inline constexpr unsigned kRunSeconds = 120;

// The paths a child's descriptors 0, 1 and 2 are opened on; nothing leaves one closed.
using StandardPaths = std::array<std::optional<std::string>, 3>;

// The environment of this process without a display but what `extraEnv` ("NAME=value") sets.
inline std::vector<std::string> environmentWithoutDisplay(
    const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e != nullptr; ++e) {
        if (!std::string_view(*e).starts_with("DISPLAY=") &&
            !std::string_view(*e).starts_with("WAYLAND_DISPLAY=")) {
            env.emplace_back(*e);
        }
    }
    return env;
}

// Runs `command` (a program's path, then its arguments) in `dir` with the environment `env`
// and its standard descriptors on `paths`; its exit status, -1 when it did not run to an exit.
inline int runChild(const TempDir& dir, std::vector<std::string> command,
                    std::vector<std::string> env, const StandardPaths& paths) {
    const std::vector<char*> argv = nullTerminated(command);
    const std::vector<char*> envp = nullTerminated(env);
    const pid_t pid = fork();
    if (pid == 0) {
        for (int fd = 0; fd <= 2; ++fd) {
            const std::optional<std::string>& path = paths[static_cast<size_t>(fd)];
            if (!path) continue;
            const int opened =
                open(path->c_str(), fd == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (opened < 0 || (opened != fd && (dup2(opened, fd) < 0 || close(opened) != 0))) {
                _exit(126);
            }
        }
        for (int fd = 0; fd <= 2; ++fd) {
            if (!paths[static_cast<size_t>(fd)]) close(fd);
        }
        if (chdir(dir.path().c_str()) != 0) {
            _exit(126);
        }
        alarm(kRunSeconds);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int wstatus = 0;
    if (pid < 0 || waitpid(pid, &wstatus, 0) != pid || !WIFEXITED(wstatus)) {
        ADD_FAILURE() << command[0] << " did not run to an exit (a hang ends after " << kRunSeconds
                      << " seconds)";
        return -1;
    }
    return WEXITSTATUS(wstatus);
}

// Runs djichart (the built one, or a copy at `program`) in `dir` with `args`, standard input
// from `input`, standard output and error into files, and no display in its environment but
// what `extraEnv` ("NAME=value") sets.
inline Outcome runDjichart(const TempDir& dir, const std::vector<std::string>& args,
                           const std::string& input = "",
                           const std::vector<std::string>& extraEnv = {},
                           const std::string& program = DJICHART_BINARY) {
    writeFile(dir / ".stdin", input);
    const std::string out = (dir / ".stdout").string();
    const std::string err = (dir / ".stderr").string();
    std::vector<std::string> command{program};
    command.insert(command.end(), args.begin(), args.end());
    Outcome run;
    run.status = runChild(dir, std::move(command), environmentWithoutDisplay(extraEnv),
                          {(dir / ".stdin").string(), out, err});
    if (run.status < 0) return run;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

// The snapshots a run saved into `folder`, in order: 0001.png, 0002.png and so on.
inline std::vector<std::filesystem::path> savedScreens(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> pictures;
    for (int number = 1;; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.png", number);
        if (!std::filesystem::exists(folder / name)) {
            return pictures;
        }
        pictures.push_back(folder / name);
    }
}

// A small daily price file in `dir`: the weekdays of January 1996.
inline void writeSmallDailyFile(const std::string& dir) {
    writePriceFile(dir, kDailyFileName, dailyRecords(weekdayDates(19960102, 19960131)));
}

}  // namespace dji::test

#pragma once
// What the end-to-end runs of the interactive frontends share: tools found on PATH, programs
// started with their own environment, waiting for a condition with a deadline, the sample
// data, shell commands and their output, the screenshots F12 saves, the state and parent of
// a process, and key scripts in the words of the programs that type them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/key_script.h"
#include "pc/keyboard.h"
#include "run_binary.h"

namespace dji::test {

// True when `tool` is an executable file in a folder of PATH.
inline bool onPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / tool;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Calls `done` every 50 ms until it is true or `limit` has passed; true when it came true.
inline bool waitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// A program started in the background with the test's environment plus `extraEnv`
// ("NAME=value"), standard input from /dev/null and its output into `output` (or
// /dev/null), keeping descriptor `keepFd` open. A program still running when the object goes
// is killed.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
          const std::string& output = "/dev/null", int keepFd = -1) {
        std::vector<std::string> env(extraEnv);
        for (char** e = environ; *e != nullptr; ++e) {
            env.emplace_back(*e);  // the earlier of two equal names wins in getenv
        }
        std::vector<std::string> command(argv);
        const std::vector<char*> args = nullTerminated(command);
        const std::vector<char*> envp = nullTerminated(env);
        pid_ = fork();
        if (pid_ == 0) {
            // Dies with the test, even when the test cannot clean up after itself.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int in = open("/dev/null", O_RDONLY);
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) {
                _exit(126);
            }
            for (int fd = 3; fd < 256; ++fd) {
                if (fd != keepFd) {
                    close(fd);
                }
            }
            execvpe(args[0], args.data(), envp.data());
            _exit(127);
        }
        if (pid_ < 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
        }
    }
    ~Child() {
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // The wait status once the program has ended within `limit`; nullopt if it still runs.
    std::optional<int> wait(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        waitUntil([&] { return !running(); }, limit);
        return status_;
    }

private:
    bool running() {
        if (pid_ > 0 && !status_) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
            }
        }
        return pid_ > 0 && !status_;
    }

    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Has the built djidata write its sample price set into `dir`: true when it did.
inline bool madeSampleData(const std::string& dir) {
    Child sample({DJIDATA_BINARY, "sample", dir});
    const std::optional<int> made = sample.wait();
    return made && WIFEXITED(*made) && WEXITSTATUS(*made) == 0;
}

// Runs a shell command and gives what it wrote to standard output.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            out.append(buffer, got);
        }
        pclose(pipe);
    }
    return out;
}

// A word for a shell command line, quoted.
inline std::string shellQuoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// A screenshot that F12 saved in `folder` (djichart-*.png); empty while there is none.
inline std::filesystem::path savedScreenshot(const std::filesystem::path& folder) {
    std::filesystem::path saved;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("djichart-") && name.ends_with(".png")) saved = entry.path();
    }
    return saved;
}

// A process's state ('R' running, 'S' sleeping, 'T' stopped, ...) and its parent, from
// /proc/PID/stat; nothing when the process has gone.
struct ProcessStat {
    char state = 0;
    pid_t parent = 0;
};
inline std::optional<ProcessStat> statOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t nameEnd = text.rfind(')');  // the name may hold spaces and parentheses
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(nameEnd + 1));
    ProcessStat stat;
    fields >> stat.state >> stat.parent;
    if (!fields) {
        return std::nullopt;
    }
    return stat;
}

// The parent of a process; nothing when the process has gone.
inline std::optional<pid_t> parentOf(pid_t pid) {
    const std::optional<ProcessStat> stat = statOf(pid);
    return stat ? std::optional<pid_t>(stat->parent) : std::nullopt;
}

// A key by its name in the words of a program that types it (xdotool's "Return", tmux's
// "BTab").
struct KeyWord {
    Key key;
    const char* word;
};

// One word of a key script as such a program takes it: a named key, or a text.
struct TypedWord {
    std::string word;
    bool text = false;
};

// The key script's keys in those words: each key of `names` by its word, each run of other
// printable characters as one text; nullopt when the script holds another key.
inline std::optional<std::vector<TypedWord>> typedWords(const std::string& script,
                                                        std::span<const KeyWord> names) {
    std::vector<TypedWord> words;
    for (const ScriptKey& typed : parseKeyScript(script)) {
        const auto named = std::ranges::find(names, typed.key, &KeyWord::key);
        if (named != names.end()) {
            words.push_back({named->word});
        } else if (typed.key.ext == ExtKey::None && typed.key.ch > ' ' && typed.key.ch < 127) {
            if (words.empty() || !words.back().text) words.push_back({"", true});
            words.back().word += static_cast<char>(typed.key.ch);
        } else {
            return std::nullopt;
        }
    }
    return words;
}

}  // namespace dji::test

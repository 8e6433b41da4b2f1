/*
 * Runs the built program as a child process and carries its output back to the tests through
 * files. Both starters go through spawn(): run_program() writes into a temporary folder, waits and
 * reads the files back, while start_program() returns at once and leaves the waitpid() to its
 * caller. The child inherits the test's environment, so variables set before the start reach it.
 */
#include "run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

pid_t spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    std::vector<std::string> all{POTATOFARM_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, which must not change until posix_spawn() has
    // returned.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // An empty standard input, so a program that reads it meets the end instead of waiting on a
    // terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + all[0]);
    return pid;
}

}  // namespace

ProgramResult run_program(const std::vector<std::string>& args) {
    TempFolder io;
    pid_t pid = spawn(args, io / "out", io / "err");
    int status = 0;
    waitpid(pid, &status, 0);
    ProgramResult r;
    // Killed by a signal, the child has no exit status; -1 matches no real one.
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = read_text(io / "out");
    r.err = read_text(io / "err");
    return r;
}

pid_t start_program(const std::vector<std::string>& args) {
    return spawn(args, "/dev/null", "/dev/null");
}

std::string read_text(const std::filesystem::path& p) {
    // A missing file reads as empty text.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::map<std::string, std::string> parse_dump(const std::string& text) {
    std::map<std::string, std::string> m;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        auto eq = line.find('=');
        // Splits at the first '=', so "a=b=c" gives "b=c" for "a".
        if (eq != std::string::npos) m[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return m;
}

void write_text(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

TempFolder::TempFolder() {
    char tmpl[] = "/tmp/potatofarm-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void break_save_once_written(const std::filesystem::path& save) {
    for (int i = 0; i < 300 && !std::filesystem::is_regular_file(save); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::filesystem::remove(save);
    // Being non-empty, the folder cannot simply be removed as an empty one could.
    std::filesystem::create_directories(save / "in the way");
}

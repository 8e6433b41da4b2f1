#pragma once
// Starts the built potatofarm program for the tests of its command line.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct ProgramResult {
    int exit_code = -1;
    std::string out, err;
};

// Runs the program with the arguments and waits for it.
ProgramResult run_program(const std::vector<std::string>& args);
// Starts the program with its output thrown away; returns its process id.
pid_t start_program(const std::vector<std::string>& args);

// Waits (a second and a half at most) for a running game's first save to land at `save`, then
// puts a folder in its place, so that every later save fails.
void break_save_once_written(const std::filesystem::path& save);

std::string read_text(const std::filesystem::path& p);
// A headless dump as a map from name to value.
std::map<std::string, std::string> parse_dump(const std::string& text);
void write_text(const std::filesystem::path& p, const std::string& text);

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

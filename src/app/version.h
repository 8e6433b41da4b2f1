#pragma once
// What --version says: the project version and the git revision the program was built from.
namespace app {
extern const char* const kVersion;
}  // namespace app

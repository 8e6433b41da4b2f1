/*
 * Prints the broken contract's text to stderr, then aborts without returning to the caller.
 */
#include "engine/contract.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void contract_broken(const char* contract) {
    std::fprintf(stderr, "potatofarm: a contract of the engine is broken: %s\n", contract);
    std::abort();
}

}  // namespace engine

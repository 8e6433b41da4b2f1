/*
 * Answers a version request first, hands the four transfer options to run_transfer, and otherwise
 * returns nothing so that a game starts.
 */
#include "app/without_game.h"

#include <ostream>

#include "app/transfer.h"
#include "app/version.h"

namespace app {

std::optional<int> run_without_game(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.version) {
        out << kVersion << "\n";
        return 0;
    }
    if (o.export_file || o.import_file || o.export_code || o.import_code) return run_transfer(o, out, err);
    return std::nullopt;
}

}  // namespace app

/*
 * Carries out one save transfer and turns its result into a message and an exit code. The options
 * are tried in a fixed order, so export_code wins if several are set. A SaveFolderError from any
 * branch ends as one line on `err` and a 1.
 */
#include "app/transfer.h"

#include <optional>
#include <ostream>

#include "native/file_save_store.h"
#include "native/save_transfer.h"
#include "state/save_code.h"

namespace app {

int run_transfer(const Options& o, std::ostream& out, std::ostream& err) {
    const auto folder = o.save_dir.value_or(native::default_save_folder());
    try {
        if (o.export_code) {
            // The code goes out with nothing but a newline, so the output can be piped on as it
            // is.
            out << state::save_code(native::exported_save_text(folder)) << "\n";
        } else if (o.import_code) {
            std::string why;
            const std::optional<std::string> text = state::save_from_code(*o.import_code, why);
            // An unreadable code ends here, before the import touches the folder.
            if (!text) {
                err << "potatofarm: --import-code: " << why << "\n";
                return 1;
            }
            native::import_save_text(folder, *text, "the save in the code");
            out << "potatofarm: the save in the code is now the save in " << folder.string()
                << " (a save there before it is kept in backups/ as a restore point)\n";
        } else if (o.export_file) {
            native::export_save(folder, *o.export_file);
            out << "potatofarm: the save in " << folder.string() << " is exported to "
                << o.export_file->string() << "\n";
        } else {
            // Reached when the other three are unset; the caller must then have set import_file.
            native::import_save(folder, *o.import_file);
            out << "potatofarm: " << o.import_file->string() << " is now the save in " << folder.string()
                << " (a save there before it is kept in backups/ as a restore point)\n";
        }
    } catch (const native::SaveFolderError& e) {
        err << "potatofarm: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace app

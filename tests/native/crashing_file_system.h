#pragma once
// The machine's file system, dying at a chosen call: from then on no call reaches the disk
// (each fails with EIO and changes nothing), so the disk is left as a game killed just before
// that call leaves it.
#include <limits>

#include "counted_file_system.h"

class CrashingFileSystem : public CountedFileSystem {
public:
    explicit CrashingFileSystem(long dies_before = std::numeric_limits<long>::max())
        : dies_before_(dies_before) {}

protected:
    int rule(long call) override { return call < dies_before_ ? 0 : -EIO; }

private:
    const long dies_before_;
};

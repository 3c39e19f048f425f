// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Keeps a second copy of the program away from a data folder that one copy already uses.
// The lock goes with the process: a copy that crashed leaves nothing to clean up.
class FolderLock {
public:
    enum class Result { Taken, HeldByAnother, Unusable };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on the folder (created if missing, private to this account).
    Result take(const QString& folder);
    void release();

    static QString lockPath(const QString& folder);

private:
    int fd_ = -1;
};

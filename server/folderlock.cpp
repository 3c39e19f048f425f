// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/folderlock.h"

#include "server/serverfolder.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FolderLock::~FolderLock()
{
    release();
}

QString FolderLock::lockPath(const QString& folder)
{
    return folder + QStringLiteral("/tarquel.lock");
}

FolderLock::Result FolderLock::take(const QString& folder)
{
    // Any lock this object already holds is let go first, so calling take again never leaves an
    // earlier descriptor open.
    release();
    if (!ServerFolder::makePrivate(folder).isEmpty())
        return Result::Unusable;
    // Close-on-exec: the database server started later must not hold the lock after us.
    const QByteArray path = QFile::encodeName(lockPath(folder));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Result::Unusable;
    // Non-blocking: a lock held elsewhere makes this fail at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        // Only EWOULDBLOCK means another holder; any other failure makes the folder unusable.
        return error == EWOULDBLOCK ? Result::HeldByAnother : Result::Unusable;
    }
    fd_ = fd;
    return Result::Taken;
}

void FolderLock::release()
{
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    // -1 marks no lock held, so later calls and the destructor do nothing.
    fd_ = -1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/serverfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Below this the server cannot create or grow its files.
constexpr unsigned long long nearlyFullBytes = 64ULL * 1024 * 1024;

QString problemFromErrno(int error, const QString& folder)
{
    if (error == ENOSPC || error == EDQUOT)
        return ServerFolder::diskFull(folder);
    if (error == EACCES || error == EPERM || error == EROFS)
        return ServerFolder::cannotWrite(folder);
    return QStringLiteral("No se pudo crear la carpeta %1.").arg(folder);
}

// The nearest folder on the way to the path that already exists.
QString existingAncestor(const QString& path)
{
    QString candidate = QDir::cleanPath(path);
    while (!candidate.isEmpty() && !QFileInfo(candidate).exists()) {
        const QString parent = QFileInfo(candidate).path();
        if (parent == candidate)
            break;
        candidate = parent;
    }
    return candidate;
}

// Creates the missing folders one by one, so that the reason of a failure is known.
int makePath(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    const QString start = existingAncestor(clean);
    if (!QFileInfo(start).isDir())
        return ENOTDIR;
    QString current = start;
    const QStringList rest = clean.mid(start.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : rest) {
        current += QLatin1Char('/') + part;
        if (::mkdir(QFile::encodeName(current).constData(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

} // namespace

QString ServerFolder::cannotWrite(const QString& folder)
{
    return QStringLiteral("No se puede escribir en la carpeta %1: no tiene permiso de escritura "
                          "o está en un disco de solo lectura.")
        .arg(folder);
}

QString ServerFolder::diskFull(const QString& folder)
{
    return QStringLiteral("El disco está lleno: no queda lugar para la base de datos en %1.").arg(folder);
}

QString ServerFolder::makePrivate(const QString& folder)
{
    if (const int error = makePath(folder))
        return problemFromErrno(error, folder);
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("No se pudo crear la carpeta %1.").arg(folder);
    // Other accounts may enter most homes: the socket and the data inside must stay ours.
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0 && (info.st_mode & 07777) != 0700
        && ::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        return problemFromErrno(errno, folder);
    return {};
}

QString ServerFolder::checkWritable(const QString& folder)
{
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.prueba-de-escritura"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return problemFromErrno(errno, folder);
    // A few pages: the file system takes the room at once, so a full disk shows here.
    const QByteArray block(16 * 1024, '\0');
    errno = 0;
    int error = 0;
    if (::write(fd, block.constData(), size_t(block.size())) != block.size())
        error = errno == 0 ? ENOSPC : errno;
    ::close(fd);
    ::unlink(probe.constData());
    return error ? problemFromErrno(error, folder) : QString();
}

bool ServerFolder::diskNearlyFull(const QString& folder)
{
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(existingAncestor(folder)).constData(), &info) != 0)
        return false;
    return static_cast<unsigned long long>(info.f_bavail) * info.f_frsize < nearlyFullBytes;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/layerincludes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Only files with these two extensions are scanned; others are neither checked nor counted.
const QStringList sourceFilters{QStringLiteral("*.cpp"), QStringLiteral("*.h")};

// Top folders that stand above every layer or hold no program code.
bool outsideTheProgram(const QString& relative)
{
    // The first path segment; for example, "tests/support" gives "tests".
    const QString top = relative.section(QLatin1Char('/'), 0, 0);
    return top == QLatin1String("tests") || top == QLatin1String("bench") || top.startsWith(QLatin1Char('.'));
}

} // namespace

// The root is made absolute so that relativeFilePath yields paths from the top of the sources. A
// layer's index is its rank, with lower indexes being lower layers.
LayerIncludes::LayerIncludes(QString root, QList<QStringList> layers)
    : root_(QDir(root).absolutePath())
    , layers_(std::move(layers))
{
}

// Matches the folder exactly. A folder listed in two layers gets the first one, and a folder in
// none gets -1.
int LayerIncludes::layerOf(const QString& folder) const
{
    for (qsizetype layer = 0; layer < layers_.size(); ++layer) {
        if (layers_[layer].contains(folder))
            return int(layer);
    }
    return -1;
}

// Returns a path relative to the root, or empty when no file is found. For example, "db/sql.h"
// included from "shell" tries root/shell/db/sql.h, then root/db/sql.h.
QString LayerIncludes::resolve(const QString& includingFolder, const QString& included) const
{
    // As the compiler looks: beside the including file first, then from the top of the sources.
    for (const QString& base : QStringList{root_ + QLatin1Char('/') + includingFolder, root_}) {
        const QFileInfo candidate(base + QLatin1Char('/') + included);
        if (candidate.isFile())
            return QDir(root_).relativeFilePath(candidate.absoluteFilePath());
    }
    return {};
}

// Only quoted includes match; angle-bracket ones are never examined. Each result reads
// "folder/file: included path".
QStringList LayerIncludes::reachingUp() const
{
    static const QRegularExpression includeLine(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                                QRegularExpression::MultilineOption);
    QStringList found;
    const QDir top(root_);
    for (const QStringList& layer : layers_) {
        for (const QString& folder : layer) {
            const int ownLayer = layerOf(folder);
            const QDir dir(top.filePath(folder));
            const QStringList files = dir.entryList(sourceFilters, QDir::Files, QDir::Name);
            for (const QString& name : files) {
                QFile file(dir.filePath(name));
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QString text = QString::fromUtf8(file.readAll());
                auto matches = includeLine.globalMatch(text);
                while (matches.hasNext()) {
                    const QString included = resolve(folder, matches.next().captured(1));
                    if (included.isEmpty())
                        continue;  // a system or generated header
                    const QString includedFolder = QFileInfo(included).path();
                    // Includes within the same folder are always allowed.
                    if (includedFolder == folder)
                        continue;
                    const int includedLayer = layerOf(includedFolder);
                    // Only strictly lower layers may be included. A folder in the same layer, in a
                    // higher one, or in none is reported.
                    if (includedLayer < 0 || includedLayer >= ownLayer)
                        found << folder + QLatin1Char('/') + name + QStringLiteral(": ") + included;
                }
            }
        }
    }
    return found;
}

// Walks the tree depth-first using a stack of folders still to visit. It reports each folder
// holding sources that is not in any layer; the root itself is never reported.
QStringList LayerIncludes::foldersWithoutLayer() const
{
    QStringList found;
    const QDir top(root_);
    QStringList waiting{root_};
    while (!waiting.isEmpty()) {
        const QDir dir(waiting.takeLast());
        const QString relative = top.relativeFilePath(dir.absolutePath());
        const bool isRoot = relative == QLatin1String(".");
        // Build folders are made, not written; nothing below them is looked at.
        if (!isRoot && (outsideTheProgram(relative) || dir.exists(QStringLiteral("CMakeCache.txt"))))
            continue;
        if (!isRoot && !dir.entryList(sourceFilters, QDir::Files).isEmpty() && layerOf(relative) < 0)
            found << relative;
        const QStringList children = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& child : children)
            waiting << dir.filePath(child);
    }
    // Sorted because the order of the walk depends on the stack.
    found.sort();
    return found;
}

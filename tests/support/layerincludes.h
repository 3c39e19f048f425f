// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reads every `#include "…"` of the program's folders and finds those that reach up: a folder
// may include its own headers and those of the layers below it, never a layer above it nor a
// folder beside it on the same layer.
class LayerIncludes {
public:
    // The layers lowest first, each the folders (relative to root) that stand on it.
    LayerIncludes(QString root, QList<QStringList> layers);

    // "including file: included file" for each include that reaches up, paths relative to root.
    QStringList reachingUp() const;
    // Folders under root holding sources that no layer names (tests, the benchmark and build
    // folders aside), so that a new folder cannot escape the rule.
    QStringList foldersWithoutLayer() const;

private:
    // The layer a folder stands on, or -1 for one outside the program's layers.
    int layerOf(const QString& folder) const;
    QString resolve(const QString& includingFolder, const QString& included) const;

    QString root_;
    QList<QStringList> layers_;
};

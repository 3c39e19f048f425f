// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/importjob.h"

// Articles from a file: "Código de Barras", "Descripción" and "Precio", the price read as the
// price box reads it. A code repeated inside the file is refused on every line it stands on; a
// code one article already has changes that article's name and price when the operator says so,
// and is left alone otherwise.
class ArticleImport : public ImportJob {
public:
    struct Row {
        int line = 0;
        QString id;  // the article changed; empty for a new one
        QString codigo;
        QString nombre;
        QString precio;  // as preciovta stores it
    };

    QList<ImportField> fields() const override;
    QString noun() const override { return QStringLiteral("artículos"); }
    void prepare(const CsvContent& content, const ImportMapping& mapping, const ImportOptions& options) override;
    QStringList report() const override;
    int write() override;

    const QList<Row>& nuevos() const { return nuevos_; }
    const QList<Row>& cambios() const { return cambios_; }

private:
    QList<Row> nuevos_;
    QList<Row> cambios_;
    bool actualizar_ = false;
};

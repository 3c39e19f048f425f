// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/importjob.h"

// Customers from a file: "Apellido y Nombre", "Teléfono" and "Cargo". A customer whose name and
// group are already present (in the database or earlier in the file, whatever the case and
// accents, as the database compares them) is left alone.
class CustomerImport : public ImportJob {
public:
    struct Row {
        int line = 0;
        QString nombre;
        QString telefono;
        QString cargo;
    };

    QList<ImportField> fields() const override;
    QString noun() const override { return QStringLiteral("clientes"); }
    void prepare(const CsvContent& content, const ImportMapping& mapping, const ImportOptions& options) override;
    QStringList report() const override;
    int write() override;

    const QList<Row>& nuevos() const { return nuevos_; }

private:
    QList<Row> nuevos_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/importcase.h"

#include "bench/benchdata.h"
#include "bench/casecontext.h"
#include "db/class1.h"
#include "exchange/customerimport.h"
#include "store/customerrecords.h"
#include "db/module1.h"
#include "db/sql.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// The file a school office hands over: a heading, names with accents, a telephone and a course.
QByteArray schoolFile()
{
    // Semicolons separate the fields and CRLF ends each line. Person 7 becomes "ALUMNO 7 NÚÑEZ;011
    // 4000007;Alumnos": the number is padded to six digits with zeros, after a leading 4.
    QString text = QStringLiteral("Apellido y Nombre;Teléfono;Cargo\r\n");
    for (int person = 1; person <= ImportCase::people; ++person) {
        text += QStringLiteral("ALUMNO %1 NÚÑEZ;011 4%2;Alumnos\r\n")
                    .arg(person)
                    .arg(person, 6, 10, QLatin1Char('0'));
    }
    // Encoded as UTF-8, so the accented letters reach the file as multi-byte sequences for the
    // reader to decode.
    return text.toUtf8();
}

} // namespace

// Deletes every customer whose id is above BenchData::customers, which takes out the rows the run
// added. Each side runs it after its timing, so every repetition imports into the same table.
void ImportCase::undo() const
{
    Sql::ejecutar(Module1::conexion().db(), QStringLiteral("DELETE FROM clientes WHERE id>?"), {BenchData::customers});
}

CaseResult ImportCase::customers()
{
    // The rows are fixed at `people`; the target is an absolute 1,000 ms.
    CaseResult result{QStringLiteral("Importing 2,000 customers from a CSV file (`--importar-clientes`)"), people, 0, 0,
                      CaseResult::Target{CaseResult::Target::Kind::Milliseconds, 1000.0}, {}};
    // The folder and the file in it are removed when `folder` goes out of scope, after every
    // repetition has read the file.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("alumnos.csv"));
    {
        QFile file(path);
        const QByteArray bytes = schoolFile();
        // A short write counts as a failure, so the import never reads a truncated file.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the import file");
    }
    // The floor: the same 2,000 rows in statements of 500, bound, with nothing read or checked.
    constexpr int perStatement = 500;
    // One INSERT carrying 500 row patterns joined by commas, so each execution writes 500
    // customers.
    QString statement = QStringLiteral("INSERT INTO clientes VALUES ");
    for (int row = 0; row < perStatement; ++row)
        statement += (row ? QStringLiteral(",") : QString()) + CustomerRecords::newRowPattern();
    // people / perStatement gives 4 lists, and person / perStatement picks the list: person 1,234
    // goes to list 2. Each person adds three values to the end of its list.
    QList<QVariantList> rows(people / perStatement);
    for (int person = 0; person < people; ++person)
        rows[person / perStatement] += QVariantList{QStringLiteral("ALUMNO %1").arg(person), QStringLiteral("011"),
                                                   QStringLiteral("Alumnos")};

    int written = 0;
    const Measure::Medians medians = Measure::compare(
        context_.plan(9),
        {[&] {
             return Measure::time([&] {
                 CsvContent content;
                 QString error;
                 // The file is read inside the timing on every run, so parsing counts against the
                 // program.
                 if (!CsvReader::readFile(path, content, &error))
                     throw std::runtime_error(error.toStdString());
                 CustomerImport job;
                 job.prepare(content, ImportColumns::guess(content, job.fields()), {});
                 // Holds the count from the last run, which is checked once all runs are over.
                 written = job.write();
             });
         },
         {}, [&] { undo(); }},
        {[&] {
             return Measure::time([&] {
                 context_.floors.begin();
                 context_.floors.changeEach(statement, rows);
                 context_.floors.commit();
             });
         },
         {}, [&] { undo(); }});
    if (written != people)
        throw std::runtime_error("the import did not write 2,000 customers");
    result.programMs = medians.program;
    result.floorMs = medians.floor;
    result.note = QStringLiteral("floor: 2,000 rows in four INSERTs of 500 and COMMIT; the program also reads the file and checks every row "
                                 "against the 100,000 customers present");
    return result;
}

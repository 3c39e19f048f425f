// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A print queue of its own for one test, made in the running CUPS scheduler and removed again.
// The program is pointed at it through the PRINTER variable, so the machine's default printer
// is never changed. Its driver prints into /dev/null, passes the PDF through unchanged or
// fails in its filter, and its paper is A4 with a printable area given in points.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRectF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QUuid>

class TestQueue {
public:
    enum class Filter { PassesThrough, Fails };

    // Why no queue can be made here (no scheduler, no rights); empty when one can.
    static QString unavailable()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}).isEmpty()
            && QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty())
            return QStringLiteral("lpadmin is not installed (package cups-client)");
        if (!output(QStringLiteral("lpstat"), {QStringLiteral("-r")}).contains(QStringLiteral("is running")))
            return QStringLiteral("no CUPS scheduler is running; as root, scripts/cups-test-printer.sh starts one");
        return {};
    }

    // The imageable area is left, bottom, right, top in points from the bottom left corner, as
    // a printer description gives it.
    explicit TestQueue(Filter filter, const QString& imageableArea = QStringLiteral("0 0 595 842"))
        : name_(QStringLiteral("tarquel-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12))
    {
        if (!ppd_.open())
            return;
        ppd_.write(description(filter, imageableArea).toLatin1());
        ppd_.flush();
        valid_ = admin({QStringLiteral("-p"), name_, QStringLiteral("-E"), QStringLiteral("-v"),
                        QStringLiteral("file:///dev/null"), QStringLiteral("-P"), ppd_.fileName()});
        previousPrinter_ = qgetenv("PRINTER");
        hadPrinter_ = qEnvironmentVariableIsSet("PRINTER");
        if (valid_)
            qputenv("PRINTER", name_.toUtf8());
    }

    ~TestQueue()
    {
        if (!valid_)
            return;
        if (hadPrinter_)
            qputenv("PRINTER", previousPrinter_);
        else
            qunsetenv("PRINTER");
        run(QStringLiteral("cancel"), {QStringLiteral("-a"), name_});
        admin({QStringLiteral("-x"), name_});
    }

    TestQueue(const TestQueue&) = delete;
    TestQueue& operator=(const TestQueue&) = delete;

    bool isValid() const { return valid_; }
    const QString& name() const { return name_; }

    // Sets one of the queue's own settings (lpadmin -o name=value).
    bool set(const QString& option) { return admin({QStringLiteral("-p"), name_, QStringLiteral("-o"), option}); }

    // The scheduler's own tools, as an administrator uses them.
    bool reject(const QString& reason) { return run(QStringLiteral("cupsreject"), {QStringLiteral("-r"), reason, name_}); }
    bool accept() { return run(QStringLiteral("cupsaccept"), {name_}); }
    bool stop(const QString& reason) { return run(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), reason, name_}); }
    bool start() { return run(QStringLiteral("cupsenable"), {name_}); }

    // The numbers of the jobs the queue still holds (pending, held or printing).
    QList<int> jobsNotDone() const { return jobs(QStringLiteral("not-completed")); }
    QList<int> jobsCompleted() const { return jobs(QStringLiteral("completed")); }

    static QString output(const QString& program, const QStringList& arguments, bool* ok = nullptr)
    {
        QProcess process;
        // CUPS's tools answer in the system's language; the checks read their English words.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(tool(program), arguments);
        const bool finished = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
                              && process.exitCode() == 0;
        if (ok)
            *ok = finished;
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

private:
    static QString tool(const QString& program)
    {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            return found;
        const QString admin = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        return admin.isEmpty() ? program : admin;
    }

    static bool run(const QString& program, const QStringList& arguments)
    {
        bool ok = false;
        output(program, arguments, &ok);
        return ok;
    }

    static bool admin(const QStringList& arguments) { return run(QStringLiteral("lpadmin"), arguments); }

    QList<int> jobs(const QString& which) const
    {
        QList<int> found;
        const QString prefix = name_ + QLatin1Char('-');
        const QString list = output(QStringLiteral("lpstat"), {QStringLiteral("-W"), which, QStringLiteral("-o"), name_});
        for (const QString& line : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString id = line.section(QLatin1Char(' '), 0, 0);
            if (id.startsWith(prefix))
                found.append(id.mid(prefix.size()).toInt());
        }
        return found;
    }

    // A PostScript printer description with one paper, A4, and a filter for PDF jobs.
    static QString description(Filter filter, const QString& imageableArea)
    {
        const QString program = filter == Filter::Fails ? QStringLiteral("/usr/bin/false") : QStringLiteral("-");
        return QStringLiteral("*PPD-Adobe: \"4.3\"\n"
                              "*FormatVersion: \"4.3\"\n"
                              "*FileVersion: \"1.0\"\n"
                              "*LanguageVersion: English\n"
                              "*LanguageEncoding: ISOLatin1\n"
                              "*PCFileName: \"TARQUEL.PPD\"\n"
                              "*Manufacturer: \"Tarquel\"\n"
                              "*Product: \"(Tarquel)\"\n"
                              "*ModelName: \"Tarquel test printer\"\n"
                              "*ShortNickName: \"Tarquel test printer\"\n"
                              "*NickName: \"Tarquel test printer\"\n"
                              "*PSVersion: \"(3010.000) 0\"\n"
                              "*LanguageLevel: \"3\"\n"
                              "*ColorDevice: False\n"
                              "*DefaultColorSpace: Gray\n"
                              "*FileSystem: False\n"
                              "*Throughput: \"1\"\n"
                              "*LandscapeOrientation: Plus90\n"
                              "*TTRasterizer: Type42\n"
                              "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 %1\"\n"
                              "*OpenUI *PageSize/Page Size: PickOne\n"
                              "*OrderDependency: 10 AnySetup *PageSize\n"
                              "*DefaultPageSize: A4\n"
                              "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                              "*CloseUI: *PageSize\n"
                              "*OpenUI *PageRegion/Page Region: PickOne\n"
                              "*OrderDependency: 10 AnySetup *PageRegion\n"
                              "*DefaultPageRegion: A4\n"
                              "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                              "*CloseUI: *PageRegion\n"
                              "*DefaultImageableArea: A4\n"
                              "*ImageableArea A4/A4: \"%2\"\n"
                              "*DefaultPaperDimension: A4\n"
                              "*PaperDimension A4/A4: \"595 842\"\n")
            .arg(program, imageableArea);
    }

    QString name_;
    QTemporaryFile ppd_;
    bool valid_ = false;
    QByteArray previousPrinter_;
    bool hadPrinter_ = false;
};

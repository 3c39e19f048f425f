#include "bench/startcase.h"

#include "bench/casecontext.h"
#include "shell/frmSplash.h"
#include "shell/inicio.h"
#include "shell/startup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <memory>
#include <stdexcept>

CaseResult StartCase::menuAfterSplash()
{
    CaseResult result{QStringLiteral("Main menu ready after the key on the splash"), 0, 0, 0, std::nullopt, {}};
    std::unique_ptr<Startup> startup;
    const Measure::Medians medians = Measure::compare(
        context_.plan(9),
        {[&] {
             return Measure::time([&] {
                 QTest::keyClick(startup->splash(), Qt::Key_A);
                 // The menu opens from the event loop, once the key press has been handled.
                 QDeadlineTimer deadline(10000);
                 while (!(startup->menu() && startup->menu()->isVisible()) && !deadline.hasExpired())
                     QCoreApplication::processEvents();
                 if (!startup->menu())
                     throw std::runtime_error("the main menu did not open");
                 Measure::settle(startup->menu());
             });
         },
         [&] {
             startup = std::make_unique<Startup>();
             if (!startup->begin())
                 throw std::runtime_error("the program did not start");
             // The server starts behind the splash; on a later start it is already up, and the
             // case times what the operator waits for after the key.
             if (!QTest::qWaitFor([&] { return startup->serverReady(); }, 120000))
                 throw std::runtime_error("the private server did not answer");
             Measure::settle(startup->splash());
         },
         [&] { startup.reset(); }},
        {[] { return Floors::connectionOpening(); }});
    result.programMs = medians.program;
    result.floorMs = medians.floor;
    result.note = QStringLiteral("floor: opening the connection with its two session statements");
    return result;
}

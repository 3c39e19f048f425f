// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/listcases.h"

#include "accounts/historial.h"
#include "accounts/saldos.h"
#include "bench/benchdata.h"
#include "bench/casecontext.h"
#include "bench/statements.h"
#include "catalogue/articulos.h"
#include "core/datetext.h"
#include "store/debtorrecords.h"
#include "store/takingsrecords.h"
#include "db/module1.h"
#include "reports/informes.h"
#include "sales/traecliente.h"
#include "toolkit/flexgrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// Each screen measured here keeps its list in the FlexGrid named Grid1, and the helpers find it by
// that name.
FlexGrid* gridOf(QWidget* screen)
{
    return screen->findChild<FlexGrid*>(QStringLiteral("Grid1"));
}

// Builds a screen, shows it and waits until its list has been painted; returns the milliseconds.
template <typename Screen, typename... Args>
double open(std::unique_ptr<Screen>& screen, QWidget* host, const Args&... args)
{
    // The screen is built inside the timing, so its constructor's work counts. `screen` is taken
    // by reference, so the caller can read the grid and destroy the screen outside the timing.
    return Measure::time([&] {
        screen = std::make_unique<Screen>(args..., host);
        screen->show();
        Measure::settle(gridOf(screen.get())->viewport());
    });
}

// Throws when the screen's row count and the bare statement's row count differ, naming the case
// and both numbers.
void expectRows(const QString& what, int shown, int read)
{
    if (shown != read)
        throw std::runtime_error(QString(what + QStringLiteral(": the screen lists ") + QString::number(shown)
                                         + QStringLiteral(" rows, the statement gives ") + QString::number(read))
                                     .toStdString());
}

// The C client takes its values as text, so each QVariant goes through toString.
QStringList textsOf(const QVariantList& values)
{
    QStringList texts;
    for (const QVariant& value : values)
        texts << value.toString();
    return texts;
}

// The statement through the C client: a third side for the comparison.
Measure::Side cFloorSide(const CaseContext& context, const QString& statement, const QVariantList& values, int& rows)
{
    // The statement and the texts are captured by value, so the side outlives the caller's
    // temporaries. `rows` is captured by reference and rewritten on every run, so the last run's
    // count is what expectSameRows checks.
    return {[&context, statement, texts = textsOf(values), &rows] {
        return Measure::time([&] { rows = context.cFloor->select(statement, texts); });
    }};
}

void expectSameRows(const QString& what, int qtRows, int cRows)
{
    if (qtRows != cRows)
        throw std::runtime_error(QString(what + QStringLiteral(": the C client reads ") + QString::number(cRows)
                                         + QStringLiteral(" rows, the Qt driver ") + QString::number(qtRows))
                                     .toStdString());
}

// A screen opened again and again, against its list's statement run bare through the Qt
// driver and through the C client.
template <typename Screen, typename... Args>
CaseResult opening(const CaseContext& context, CaseResult result, int repetitions, const QString& statement,
                   const QVariantList& values, const QStringList& columns, const Args&... args)
{
    // The screen lives outside the sides. The program side builds it while timed, and its last
    // function reads the grid and then destroys it, untimed.
    std::unique_ptr<Screen> screen;
    int shown = 0;
    int cRows = 0;
    const Measure::Side program{[&] { return open(screen, context.host, args...); }, {},
                                [&] {
                                    // Read before reset(): once the screen is destroyed, the grid
                                    // goes with it.
                                    shown = gridOf(screen.get())->Rows();
                                    screen.reset();
                                }};
    const Measure::Side floor{
        [&] { return Measure::time([&] { result.rows = context.floors.select(statement, values, columns); }); }};
    // The C client becomes a third side only when the context carries one; otherwise cFloorMs is
    // left as the medians give it.
    const Measure::Medians medians =
        context.cFloor ? Measure::compare(context.plan(repetitions), program, floor,
                                          cFloorSide(context, statement, values, cRows))
                       : Measure::compare(context.plan(repetitions), program, floor);
    result.programMs = medians.program;
    result.floorMs = medians.floor;
    result.cFloorMs = medians.cFloor;
    // Checked once, after every repetition, against the counts from the last run of each side.
    expectRows(result.name, shown, result.rows);
    if (context.cFloor)
        expectSameRows(result.name, result.rows, cRows);
    return result;
}

// The program's median may be at most 1.3 times the Qt floor's.
const CaseResult::Target withinFloor{CaseResult::Target::Kind::TimesFloor, 1.3};
// The big lists open within half as much again as the C client takes to read them.
const CaseResult::Target withinCFloor{CaseResult::Target::Kind::TimesCFloor, 1.5};

// A screen's list refilled again and again on the open screen (as every keystroke in its
// search box does), against its list's statement run bare.
template <typename Screen, typename... Args>
CaseResult refill(const CaseContext& context, CaseResult result, const QString& statement, const QVariantList& values,
                  const QStringList& columns, const Args&... args)
{
    // Built, shown and settled before any timing, so only the refill is measured.
    auto screen = std::make_unique<Screen>(args..., context.host);
    screen->show();
    FlexGrid* grid = gridOf(screen.get());
    Measure::settle(grid->viewport());
    int cRows = 0;
    const Measure::Side program{[&] {
        return Measure::time([&] {
            // actualizar refills the list on the open screen; the settle makes the repaint count
            // as well.
            screen->actualizar();
            Measure::settle(grid->viewport());
        });
    }};
    const Measure::Side floor{
        [&] { return Measure::time([&] { result.rows = context.floors.select(statement, values, columns); }); }};
    const Measure::Medians medians =
        context.cFloor
            ? Measure::compare(context.plan(41), program, floor, cFloorSide(context, statement, values, cRows))
            : Measure::compare(context.plan(41), program, floor);
    result.programMs = medians.program;
    result.floorMs = medians.floor;
    result.cFloorMs = medians.cFloor;
    // Read straight from the grid that is still open, after the last refill.
    expectRows(result.name, grid->Rows(), result.rows);
    if (context.cFloor)
        expectSameRows(result.name, result.rows, cRows);
    result.note = QStringLiteral("the opening adds building and painting the window to this");
    return result;
}

} // namespace

CaseResult ListCases::pickerOpening()
{
    // 15 repetitions where the other openings use 41; "%" is the only value bound to the
    // statement.
    return opening<traecliente>(context_,
                                {QStringLiteral("Picker `traecliente` opens with every customer"), 0, 0, 0, withinCFloor, {}},
                                15, Statements::customers(), {QStringLiteral("%")}, Statements::customerColumns());
}

CaseResult ListCases::articlesOpening()
{
    return opening<articulos>(context_,
                              {QStringLiteral("Article screen `articulos` opens with every article"), 0, 0, 0, withinCFloor, {}},
                              41, Statements::articles(), {QStringLiteral("%")}, Statements::articleColumns());
}

CaseResult ListCases::accountOpening()
{
    // The heavy customer's id as text goes both to the statement and to the screen, through
    // Customer.
    const QString customer = QString::number(BenchData::heavyCustomer);
    return opening<saldos>(context_,
                           {QStringLiteral("Account screen `saldos` opens, 5,000 unpaid items"), 0, 0, 0, withinCFloor, {}},
                           41, Statements::unpaidItems(), {customer}, Statements::unpaidListColumns(),
                           Customer{customer, {}});
}

CaseResult ListCases::pickerKeystroke(const QString& name, const QString& before, QChar key)
{
    // More than three characters before the key gives a fixed 10 ms target; three or fewer gives
    // 1.3 times the floor. For example, a four-character `before` is judged by the 10 ms target.
    const bool narrow = before.size() > 3;
    return keystroke({name, 0, 0, 0, narrow ? CaseResult::Target{CaseResult::Target::Kind::Milliseconds, 10} : withinFloor,
                      {}},
                     QString(), before, key);
}

CaseResult ListCases::pickerContainsKeystroke(const QString& name, const QString& before, QChar key)
{
    // Every row is looked at; what the operator waits for is the time itself.
    return keystroke({name, 0, 0, 0, CaseResult::Target{CaseResult::Target::Kind::Milliseconds, 30}, {}},
                     QStringLiteral("Contiene"), before, key);
}

CaseResult ListCases::keystroke(CaseResult result, const QString& field, const QString& before, QChar key)
{
    // Derived from the target alone: every Milliseconds target, narrow prefixes and all "Contiene"
    // cases alike, takes the 41-repetition plan.
    const bool narrow = result.target && result.target->kind == CaseResult::Target::Kind::Milliseconds;
    // One picker for the whole case. It is shown and settled before any timing, so only the key
    // and the repaint it causes are measured.
    auto picker = std::make_unique<traecliente>(context_.host);
    picker->show();
    FlexGrid* grid = gridOf(picker.get());
    Measure::settle(grid->viewport());
    auto* buscar1 = picker->findChild<QLineEdit*>(QStringLiteral("buscar1"));
    if (!field.isEmpty()) {
        auto* combo = picker->findChild<QComboBox*>(QStringLiteral("Combo1"));
        // findText gives -1 for a field the combo lacks, which leaves the text unchanged; the
        // comparison on the next line catches that.
        combo->setCurrentIndex(combo->findText(field));
        if (combo->currentText() != field)
            throw std::runtime_error(QString(QStringLiteral("the picker offers no field ") + field).toStdString());
    }
    // QTest::keyClick takes a char, so the key must be Latin-1.
    const char typed = key.toLatin1();
    // The floor's LIKE pattern: a prefix by default, a substring with a field chosen. With
    // "Contiene", "GRACIEL" and 'A', it is "%GRACIELA%"; with no field, "AB" and 'C' give "ABC%".
    const QString pattern = (field.isEmpty() ? QString() : QStringLiteral("%")) + before + key + QLatin1Char('%');

    int shown = 0;
    const Measure::Medians medians = Measure::compare(
        context_.plan(narrow ? 41 : 31, narrow ? 3 : 1),
        {[&] {
             return Measure::time([&] {
                 QTest::keyClick(buscar1, typed);
                 Measure::settle(grid->viewport());
             });
         },
         [&] {
             // The list as it stands before the key: refilled outside the timing.
             buscar1->setText(before);
             Measure::settle(grid->viewport());
         },
         [&] { shown = grid->Rows(); }},
        {[&] {
            return Measure::time([&] {
                // The customers statement with the pattern built above: the same narrowing done
                // bare.
                result.rows = context_.floors.select(Statements::customers(), {pattern}, Statements::customerColumns());
            });
        }});
    result.programMs = medians.program;
    result.floorMs = medians.floor;
    expectRows(result.name, shown, result.rows);
    return result;
}

CaseResult ListCases::accountRefresh()
{
    const QString customer = QString::number(BenchData::heavyCustomer);
    // Refilled with the heavy customer open, so each refill lists the same 5,000 unpaid items.
    return refill<saldos>(context_,
                          {QStringLiteral("Account list refilled (`saldos::actualizar`), 5,000 unpaid items"), 0, 0, 0,
                           withinFloor, {}},
                          Statements::unpaidItems(), {customer}, Statements::unpaidListColumns(),
                          Customer{customer, {}});
}

CaseResult ListCases::articlesRefresh()
{
    // "%" is the only value bound to the floor's statement.
    return refill<articulos>(context_,
                             {QStringLiteral("Article list refilled (`articulos::actualizar`), every article"), 0, 0,
                              0, withinFloor, {}},
                             Statements::articles(), {QStringLiteral("%")}, Statements::articleColumns());
}

CaseResult ListCases::debtorsOpening()
{
    // Ready within a second on a school's data; the floor reads every unpaid item and every
    // customer, as the screen does before it adds up and groups them.
    CaseResult result{QStringLiteral("Reports screen `informes` opens with every debtor"), 0, 0, 0,
                      CaseResult::Target{CaseResult::Target::Kind::Milliseconds, 1000}, {}};
    std::unique_ptr<informes> screen;
    int debtors = 0;
    const Measure::Medians medians = Measure::compare(
        context_.plan(11),
        {[&] { return open(screen, context_.host); }, {},
         [&] {
             // Read from the screen's debtors before it is destroyed; only the last run's count is
             // kept.
             debtors = screen->deudores().cantidad();
             screen.reset();
         }},
        {[&] {
            return Measure::time([&] {
                // Only the items statement sets the rows; the customers statement is read and
                // timed but not counted.
                result.rows = context_.floors.select(
                    DebtorRecords::itemsStatement(), {},
                    {QStringLiteral("id_cliente"), QStringLiteral("fecha"), QStringLiteral("total")});
                context_.floors.select(DebtorRecords::customersStatement(false), {},
                                       {QStringLiteral("id"), QStringLiteral("nombre"), QStringLiteral("cargo"),
                                        QStringLiteral("telefono")});
            });
        }});
    result.programMs = medians.program;
    result.floorMs = medians.floor;
    // Thrown when no debtor was listed.
    if (debtors == 0)
        throw std::runtime_error("the debtors list came out empty");
    result.note = QString::number(debtors) + QStringLiteral(" debtors listed from ") + QString::number(result.rows)
                  + QStringLiteral(" unpaid items (the rows); floor: those items and every customer, read bare");
    return result;
}

CaseResult ListCases::takings()
{
    // A day of the history: about 800 lines sold and as many items paid, as on a busy day.
    const QDate day(2025, 6, 16);
    CaseResult result{QStringLiteral("Reports screen: \"Caja del día\" for a day of the history"), 0, 0, 0,
                      CaseResult::Target{CaseResult::Target::Kind::Milliseconds, 100}, {}};
    auto screen = std::make_unique<informes>(context_.host);
    screen->show();
    Measure::settle(gridOf(screen.get())->viewport());
    // The date is set once, outside the timing, so only Command2_Click and the repaint it causes
    // are timed.
    screen->findChild<QDateEdit*>(QStringLiteral("fecha"))->setDate(day);
    // The journal statements take the day in ISO form ("2025-06-16"); payment and sale dates go
    // through DateText in their own forms.
    const QString journalDay = day.toString(Qt::ISODate);
    int paidItems = 0;
    int soldLines = 0;
    const Measure::Medians medians = Measure::compare(
        context_.plan(21),
        {[&] {
            return Measure::time([&] {
                screen->Command2_Click();
                Measure::settle(gridOf(screen.get())->viewport());
            });
        }},
        {[&] {
            return Measure::time([&] {
                // Four statements make the floor. Paid items and sold lines are kept to check
                // against the screen; the journal and annulled reads are only timed.
                paidItems = context_.floors.select(TakingsRecords::paidStatement(),
                                                   {DateText::paymentDate(day), journalDay},
                                                   {QStringLiteral("id_cliente"), QStringLiteral("nombre"),
                                                    QStringLiteral("cargo"), QStringLiteral("items"), QStringLiteral("total")});
                context_.floors.select(TakingsRecords::journalStatement(), {journalDay}, {QStringLiteral("importe")});
                soldLines = context_.floors.select(TakingsRecords::soldStatement(), {DateText::saleDate(day)},
                                                   {QStringLiteral("total")});
                context_.floors.select(TakingsRecords::annulledStatement(), {journalDay}, {});
            });
        }});
    result.programMs = medians.program;
    result.floorMs = medians.floor;
    // The rows reported are the paid items plus the sold lines.
    result.rows = paidItems + soldLines;
    // The screen's own takings counts must equal the statements' counts from the floor's last run.
    if (screen->caja().itemsCobrados != paidItems || screen->caja().lineasVendidas != soldLines)
        throw std::runtime_error("the day's takings do not count the items and lines the statements give");
    result.note = QString::number(paidItems) + QStringLiteral(" items paid and ") + QString::number(soldLines)
                  + QStringLiteral(" lines sold that day (the rows); floor: the four statements read bare");
    return result;
}

CaseResult ListCases::historyOpening()
{
    const QString customer = QString::number(BenchData::heavyCustomer);
    CaseResult result{QStringLiteral("History `historial` opens, 5,000 items"), 0, 0, 0, withinCFloor, {}};
    // The same four statements run on both floors, each with the customer's id as its only value.
    const QStringList statements{HistoryRecords::pagadosEnDiarioStatement(), HistoryRecords::itemsStatement(),
                                 HistoryRecords::anuladosStatement(), HistoryRecords::diarioStatement()};
    std::unique_ptr<historial> screen;
    int shown = 0;
    int cRows = 0;
    const Measure::Side program{[&] { return open(screen, context_.host, Customer{customer, {}}); }, {},
                                [&] {
                                    shown = gridOf(screen.get())->Rows();
                                    screen.reset();
                                }};
    const Measure::Side floor{[&] {
        return Measure::time([&] {
            // Reset on each run because the loop adds to it; otherwise the counts would pile up
            // across repetitions.
            result.rows = 0;
            for (const QString& statement : statements)
                result.rows += context_.floors.select(statement, {customer}, {});
        });
    }};
    const Measure::Side cFloor{[&] {
        return Measure::time([&] {
            // Reset on each run because the loop adds to it.
            cRows = 0;
            for (const QString& statement : statements)
                cRows += context_.cFloor->select(statement, {customer});
        });
    }};
    const Measure::Medians medians = context_.cFloor ? Measure::compare(context_.plan(21), program, floor, cFloor)
                                                     : Measure::compare(context_.plan(21), program, floor);
    result.programMs = medians.program;
    result.floorMs = medians.floor;
    result.cFloorMs = medians.cFloor;
    // The screen is only held to a lower bound, the customer's unpaid items; the Qt and C sums are
    // compared exactly below.
    if (shown < BenchData::heavyUnpaid)
        throw std::runtime_error("the history lists fewer rows than the customer has items");
    if (context_.cFloor)
        expectSameRows(result.name, result.rows, cRows);
    result.note = QStringLiteral("floor: the history's four statements; the screen lists ") + QString::number(shown)
                  + QStringLiteral(" rows");
    return result;
}

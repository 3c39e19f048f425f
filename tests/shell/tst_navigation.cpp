// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/saldos.h"
#include "catalogue/articulos.h"
#include "catalogue/clientes.h"
#include "sales/traecliente.h"
#include "sales/ventas.h"
#include "shell/inicio.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/testdatabase.h"
#include "toolkit/hotzone.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// Screens opened from the main menu, and the hand-over from one screen to the next.
class tst_navigation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void hotZonesOpenTheirScreens_data();
    void hotZonesOpenTheirScreens();
    void saleAndAccountGoBackToAFreshPicker();

private:
    using Step = std::function<void(QWidget*)>;
    // Runs each step on the next modal screen that comes up, recording its class.
    void onScreens(QList<Step> steps);
    static void click(QWidget* screen, const char* button);

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<inicio> menu;
    QStringList seen;
    // Waiting for screens gives up at this deadline; the counts of steps left are kept.
    QDeadlineTimer deadline_;
    QList<qsizetype> missed_;
    int round_ = 0;
};

void tst_navigation::init()
{
    db = std::make_unique<TestDatabase>();
    db->addCliente(QStringLiteral("García"), QStringLiteral("555"));
    menu = std::make_unique<inicio>();
    menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    seen.clear();
    missed_.clear();
    deadline_ = QDeadlineTimer(30000);
}

void tst_navigation::cleanup()
{
    // Steps still waiting belong to this case only.
    ++round_;
    QVERIFY2(missed_.isEmpty(), "a screen did not come up in time");
    menu.reset();
    db.reset();
}

void tst_navigation::onScreens(QList<Step> steps)
{
    if (steps.isEmpty())
        return;
    if (!deadline_.isForever() && deadline_.hasExpired()) {
        // The screen never came: every open screen is closed, so that the click that opened the
        // first one returns and the case fails instead of hanging.
        missed_ << steps.size();
        while (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->done(QDialog::Rejected);
        return;
    }
    const int round = round_;
    QTimer::singleShot(10, this, [this, steps, round]() mutable {
        if (round != round_)
            return;
        QWidget* screen = QApplication::activeModalWidget();
        // A screen takes keys (F5, F6) once it is the active window, as for the operator.
        if (!screen || !screen->isVisible() || !screen->isActiveWindow()
            || (!seen.isEmpty() && seen.last() == QString::fromLatin1(screen->metaObject()->className())
                && screen->property("seenByTest").toBool())) {
            onScreens(steps);
            return;
        }
        screen->setProperty("seenByTest", true);
        seen << QString::fromLatin1(screen->metaObject()->className());
        // While a screen is open the menu takes no input.
        QVERIFY(QApplication::activeModalWidget() != menu.get());
        Step step = steps.takeFirst();
        onScreens(steps);
        step(screen);
    });
}

void tst_navigation::click(QWidget* screen, const char* button)
{
    auto* found = screen->findChild<QPushButton*>(QString::fromLatin1(button));
    QVERIFY(found);
    found->click();
}

void tst_navigation::hotZonesOpenTheirScreens_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("back");
    QTest::newRow("Clientes") << 1 << "clientes" << "Command1";
    QTest::newRow("Articulos") << 2 << "articulos" << "Command1";
    QTest::newRow("Ventas") << 3 << "traecliente" << "Command1";
}

void tst_navigation::hotZonesOpenTheirScreens()
{
    QFETCH(int, zone);
    QFETCH(QString, screen);
    QFETCH(QString, back);
    const QByteArray button = back.toLatin1();
    onScreens({[&button](QWidget* s) { click(s, button.constData()); }});
    QTest::mouseClick(menu->hotZone(zone), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(missed_.isEmpty());
    QCOMPARE(seen, QStringList{screen});
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(menu->isVisible());
}

void tst_navigation::saleAndAccountGoBackToAFreshPicker()
{
    MessageRecorder boxes;
    QString saleName;
    QString accountName;
    onScreens({
        [](QWidget* picker) { QTest::keyClick(picker, Qt::Key_F5); },
        [&saleName](QWidget* sale) {
            saleName = sale->findChild<QLabel*>(QStringLiteral("Label1"))->text();
            click(sale, "Command1");  // "Cancelar Venta "
        },
        [](QWidget* picker) { QTest::keyClick(picker, Qt::Key_F6); },
        [&accountName](QWidget* account) {
            accountName = account->findChild<QLabel*>(QStringLiteral("Label1"))->text();
            for (QPushButton* b : account->findChildren<QPushButton*>()) {
                if (b->text() == QStringLiteral("Volver"))
                    b->click();
            }
        },
        [](QWidget* picker) { click(picker, "Command1"); },  // "Volver al menu"
    });
    QTest::mouseClick(menu->hotZone(3), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(missed_.isEmpty());
    QCOMPARE(seen, (QStringList{"traecliente", "ventas", "traecliente", "saldos", "traecliente"}));
    QCOMPARE(saleName, QStringLiteral("García"));
    QCOMPARE(accountName, QStringLiteral("García"));
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(tst_navigation)
#include "tst_navigation.moc"

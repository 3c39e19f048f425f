// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/articulos.h"
#include "catalogue/clientes.h"
#include "sales/traecliente.h"
#include "sales/ventas.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "tests/support/xsession.h"
#include "toolkit/flexgrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

using namespace ScreenDriver;
using namespace Qt::StringLiterals;

namespace {

// The X server and window manager the test runs under, started by main().
XSession* session = nullptr;

// How long a message box is watched for a move, from its first showing until it is answered.
constexpr qint64 watchedFor = 600;

QRect real(const QWidget* window)
{
    const std::optional<QRect> where = session->geometryOf(window->winId());
    return where.value_or(QRect());
}

QString windowProperty(const QWidget* window, const char* name)
{
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, session->display());
    xprop.setProcessEnvironment(environment);
    xprop.start(u"xprop"_s, {u"-id"_s, QString::number(window->winId()), QString::fromLatin1(name)});
    xprop.waitForFinished(5000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

// Whether the X server shows the window: IsViewable, IsUnMapped or IsUnviewable.
QString mapState(const QWidget* window)
{
    QProcess xwininfo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, session->display());
    xwininfo.setProcessEnvironment(environment);
    xwininfo.start(u"xwininfo"_s, {u"-id"_s, QString::number(window->winId())});
    xwininfo.waitForFinished(5000);
    const QString info = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    const qsizetype at = info.indexOf(u"Map State: "_s);
    return at < 0 ? QString() : info.mid(at + 11).section(u'\n', 0, 0).trimmed();
}

// What a message box looked like when it first showed.
struct SeenBox {
    QString title;
    QRect atFirst;        // where the X server had it as soon as it was shown
    QList<QRect> places;  // every place it had while it showed, the first one first
    QRect over;      // the window it was opened over
    QString hints;   // the buttons and functions it asks the window manager for
    int titleWidth = 0;
};

} // namespace

// Where lists, questions and messages appear on their first showing, as the X server and the
// window manager place them (the offscreen platform has neither).
class tst_popups : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void listsOpenUnderTheirBoxes_data();
    void listsOpenUnderTheirBoxes();
    void messagesPlacedRightAtOnce_data();
    void messagesPlacedRightAtOnce();
    void minimisedBoxLeavesTheProgramInView();

private:
    Form& open(const QString& screen);
    // Answers the message boxes the action shows, noting how each one looked.
    QList<SeenBox> boxesShownBy(const std::function<void()>& action);

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<Form> screen_;
};

void tst_popups::init()
{
    db_ = std::make_unique<TestDatabase>();
    db_->addCliente(u"Garcia, Ana"_s, u"4550001"_s);
    db_->addArticulo(u"7790001000012"_s, u"Alfajor"_s, u"2.5"_s);
}

void tst_popups::cleanup()
{
    screen_.reset();
    db_.reset();
}

Form& tst_popups::open(const QString& screen)
{
    if (screen == u"clientes"_s)
        screen_ = std::make_unique<clientes>();
    else if (screen == u"articulos"_s)
        screen_ = std::make_unique<articulos>();
    else if (screen == u"traecliente"_s)
        screen_ = std::make_unique<traecliente>();
    else
        screen_ = std::make_unique<ventas>(Customer{db_->value(u"SELECT id FROM clientes"_s), u"Garcia, Ana"_s});
    if (!showActive(*screen_))
        qFatal("the screen did not show");
    settle();
    return *screen_;
}

void tst_popups::listsOpenUnderTheirBoxes_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::newRow("customers: search field") << "clientes" << "Combo1";
    QTest::newRow("customers: group") << "clientes" << "cargobox";
    QTest::newRow("articles: search field") << "articulos" << "Combo1";
    QTest::newRow("picker: search field") << "traecliente" << "Combo1";
}

// A drop-down list opens at its box, on the very first opening.
void tst_popups::listsOpenUnderTheirBoxes()
{
    QFETCH(QString, screen);
    QFETCH(QString, box);
    Form& form = open(screen);
    auto* combo = control<QComboBox>(&form, box);
    const QRect window = real(&form);
    QVERIFY(window.isValid());
    const QRect boxOnScreen(window.topLeft() + combo->mapTo(&form, QPoint(0, 0)), combo->size());

    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 5, combo->height() / 2));
    QWidget* list = combo->view()->window();
    QTRY_VERIFY(list->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(list));
    const QRect shown = real(list);
    // The list, made only now, writes its items in the box's own font.
    QCOMPARE(combo->view()->font().family(), combo->font().family());
    QCOMPARE(combo->view()->font().pointSizeF(), combo->font().pointSizeF());
    combo->hidePopup();
    QVERIFY2(qAbs(shown.left() - boxOnScreen.left()) <= 2 && shown.top() <= boxOnScreen.bottom() + 3
                 && shown.bottom() >= boxOnScreen.top(),
             qPrintable(u"list at %1,%2 %3x%4; box at %5,%6 %7x%8"_s.arg(shown.x()).arg(shown.y()).arg(shown.width())
                            .arg(shown.height()).arg(boxOnScreen.x()).arg(boxOnScreen.y()).arg(boxOnScreen.width())
                            .arg(boxOnScreen.height())));
}

QList<SeenBox> tst_popups::boxesShownBy(const std::function<void()>& action)
{
    auto seen = std::make_shared<QList<SeenBox>>();
    auto watching = std::make_shared<bool>(true);
    auto watch = std::make_shared<std::function<void()>>();
    // Looks for a box while the action runs; the boxes' own loops run the timer.
    *watch = [seen, watching, weak = std::weak_ptr<std::function<void()>>(watch)] {
        const auto again = weak.lock();
        if (!*watching || !again)
            return;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            QTimer::singleShot(10, *again);
            return;
        }
        const bool exposed = QTest::qWaitForWindowExposed(box);
        Q_UNUSED(exposed)
        SeenBox one;
        one.title = box->windowTitle();
        one.atFirst = real(box);
        // The whole first showing is watched, not one moment of it: a window manager that
        // moves a box does so as it handles the box's first events, or a little later.
        one.places << one.atFirst;
        QElapsedTimer showing;
        showing.start();
        while (showing.elapsed() < watchedFor) {
            QTest::qWait(10);
            if (const QRect now = real(box); now != one.places.last())
                one.places << now;
        }
        if (QWidget* parent = box->parentWidget())
            one.over = real(parent->window());
        one.hints = windowProperty(box, "_MOTIF_WM_HINTS");
        one.titleWidth = box->fontMetrics().horizontalAdvance(one.title);
        *seen << one;
        box->escapeButton()->click();
        QTimer::singleShot(10, *again);
    };
    QTimer::singleShot(0, *watch);
    action();
    *watching = false;
    return *seen;
}

void tst_popups::messagesPlacedRightAtOnce_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("boxes");
    QTest::newRow("customers: delete question") << "clientes" << "Command3" << 1;
    QTest::newRow("articles: delete question") << "articulos" << "Command3" << 1;
    QTest::newRow("sale: the two dates before saving") << "ventas" << "Command2" << 2;
}

// A question or message stands centred over its screen from the moment it shows, never moved
// after; it is wide enough for its title and offers neither minimise nor maximise.
void tst_popups::messagesPlacedRightAtOnce()
{
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(int, boxes);
    Form& form = open(screen);
    auto* pressed = control<QPushButton>(&form, button);
    const QList<SeenBox> seen = boxesShownBy([&] { pressed->click(); });
    QCOMPARE(seen.size(), boxes);
    for (const SeenBox& box : seen) {
        QStringList places;
        for (const QRect& place : box.places)
            places << u"%1,%2 %3x%4"_s.arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
        const QString where = u"%1: at %2; over %3,%4 %5x%6"_s.arg(box.title, places.join(u", then "_s))
                                  .arg(box.over.x()).arg(box.over.y()).arg(box.over.width()).arg(box.over.height());
        QVERIFY2(box.atFirst.isValid() && box.places.size() == 1, qPrintable(where));
        QVERIFY2(box.over.isValid(), qPrintable(where));
        QVERIFY2(qAbs(box.atFirst.center().x() - box.over.center().x()) <= 3
                     && qAbs(box.atFirst.center().y() - box.over.center().y()) <= 20,
                 qPrintable(where));
        // The title with the window manager's buttons beside it.
        QVERIFY2(box.atFirst.width() >= box.titleWidth + 80, qPrintable(where));
        // _MOTIF_WM_HINTS: flags, functions, decorations; minimise and maximise are 0x8 and 0x10
        // among the functions, 0x20 and 0x40 among the decorations (the title bar's buttons).
        const QStringList fields = box.hints.section(u'=', 1).split(u',', Qt::SkipEmptyParts);
        QVERIFY2(fields.size() >= 3, qPrintable(box.hints));
        bool read = false;
        const uint flags = fields[0].trimmed().toUInt(&read, 16);
        const uint functions = fields[1].trimmed().toUInt(&read, 16);
        const uint decorations = fields[2].trimmed().toUInt(&read, 16);
        QVERIFY2((flags & 0x1) && !(functions & 0x1) && !(functions & 0x18), qPrintable(box.hints));
        QVERIFY2((flags & 0x2) && !(decorations & 0x1) && !(decorations & 0x60), qPrintable(box.hints));
    }
}

// A message box minimised through the window manager (openbox minimises the windows it stands
// over with it) comes back at once, and so does the screen under it: the program never leaves
// a black screen with nothing to click.
void tst_popups::minimisedBoxLeavesTheProgramInView()
{
    Form& form = open(u"clientes"_s);
    QString boxState, screenState, allowed;
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        seen = true;
        if (!QTest::qWaitForWindowExposed(box))
            qWarning("the box was not exposed");
        allowed = windowProperty(box, "_NET_WM_ALLOWED_ACTIONS");
        // As the window manager's menu or button does: the request goes to the window manager.
        box->showMinimized();
        QTest::qWait(1000);
        boxState = mapState(box);
        screenState = mapState(&form);
        box->escapeButton()->click();
    });
    poll.start();
    control<QPushButton>(&form, u"Command3"_s)->click();
    QVERIFY(seen);
    qInfo("allowed: %s", qPrintable(allowed.trimmed()));
    QCOMPARE(boxState, u"IsViewable"_s);
    QCOMPARE(screenState, u"IsViewable"_s);
    QVERIFY(!form.isMinimized());
}

int main(int argc, char** argv)
{
    XSession x;
    if (!x.start()) {
        std::fprintf(stderr, "SKIP: no X server with a window manager for this test: %s\n", qPrintable(x.reason()));
        return 77;
    }
    session = &x;
    qputenv("DISPLAY", x.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        QApplication app(argc, argv);
        tst_popups test;
        status = QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "tst_popups.moc"

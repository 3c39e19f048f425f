// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/serverwaitnote.h"

#include "toolkit/fonts.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

#include <algorithm>

const QString ServerWaitNote::noteName = QStringLiteral("esperaServidor");

namespace {

// What the operator does: dropped while a call goes on.
bool operatorInput(QEvent::Type type)
{
    // Key, mouse, wheel, touch, tablet, drag and input-method events count as input; anything
    // else, painting included, passes through.
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

// Registers itself with ServerWait as the watcher of calls; the destructor unregisters it.
ServerWaitNote::ServerWaitNote(QObject* parent) : QObject(parent)
{
    ServerWait::setWatcher(this);
}

ServerWaitNote::~ServerWaitNote()
{
    // Unregistering first stops a call from reaching the object while it is being destroyed. note_
    // is a QPointer, so if the window already took the label with it, this deletes null, which
    // does nothing.
    ServerWait::setWatcher(nullptr);
    delete note_;
}

QString ServerWaitNote::text(int seconds)
{
    // arg fills %1 with the whole seconds: 3 gives "… 3 s".
    return QStringLiteral("Esperando respuesta del servidor de la base de datos… %1 s\n"
                          "Si no responde, la caja avisará qué pasó. No apague ni cierre el programa.")
        .arg(seconds);
}

// Called again and again while a call runs. Before showAfter (400 ms) nothing is shown. After it,
// the time is cut to whole seconds, so 1700 ms shows 1 s.
void ServerWaitNote::waiting(std::chrono::milliseconds soFar)
{
    if (!holding_) {
        holding_ = true;
        // The filter is installed on the first report of a call only. Set on the application, it
        // sees every object's events.
        qApp->installEventFilter(this);
    }
    // Events are processed on each report so that windows keep painting while the filter drops
    // input.
    QCoreApplication::processEvents();
    if (soFar >= showAfter)
        showNote(static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(soFar).count()));
}

void ServerWaitNote::ended()
{
    // Undoes waiting: the filter goes, the note and the cursor it overrode go, and secondsShown_
    // returns to -1 so the next call's note is written afresh.
    if (holding_) {
        qApp->removeEventFilter(this);
        holding_ = false;
    }
    if (note_) {
        delete note_;
        QApplication::restoreOverrideCursor();
    }
    secondsShown_ = -1;
}

bool ServerWaitNote::eventFilter(QObject* watched, QEvent* event)
{
    // Input is dropped rather than kept for later: a key meant for the screen would answer the
    // box that reports the call.
    if (operatorInput(event->type()))
        return true;
    // Timers and sockets wait for the call, since what they start might need the server too:
    // held back, they come again as long as they are due.
    if (event->type() == QEvent::Timer || event->type() == QEvent::SockAct || event->type() == QEvent::SockClose)
        return true;
    if (event->type() == QEvent::Close) {
        // A window closed under the call would take its caller with it.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ServerWaitNote::showNote(int seconds)
{
    // The note is made once per call, on the window in front. With no visible window nothing
    // shows, and the next report tries again.
    if (!note_) {
        QWidget* window = windowInFront();
        if (!window)
            return;
        note_ = new QLabel(window);
        note_->setObjectName(noteName);
        note_->setFont(Fonts::verdana(9.75, true));
        note_->setAlignment(Qt::AlignCenter);
        note_->setMargin(12);
        note_->setFrameStyle(QFrame::Box | QFrame::Plain);
        note_->setLineWidth(2);
        note_->setAutoFillBackground(true);
        QPalette colours = note_->palette();
        colours.setColor(QPalette::Window, QColor(255, 255, 225));
        colours.setColor(QPalette::WindowText, Qt::black);
        note_->setPalette(colours);
        // The wait cursor is set together with the note, and ended() restores it when it deletes
        // the note.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // The text is only rewritten when the whole second changes, so several reports within one
    // second cost no new layout.
    if (seconds == secondsShown_)
        return;
    secondsShown_ = seconds;
    note_->setText(text(seconds));
    note_->adjustSize();
    const QWidget* window = note_->parentWidget();
    // The note is centred on its window but never moved past the top-left corner. For example, a
    // window 300 wide and a note 400 wide give (300 - 400) / 2 = -50, which is clamped to 0.
    note_->move(std::max(0, (window->width() - note_->width()) / 2), std::max(0, (window->height() - note_->height()) / 2));
    note_->raise();
    note_->show();
}

QWidget* ServerWaitNote::windowInFront()
{
    // Prefers the modal dialog, then the active window, then the last visible top-level window in
    // Qt's list; it returns nullptr when none is visible.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto shown = std::find_if(windows.crbegin(), windows.crend(), [](const QWidget* w) { return w->isVisible(); });
    return shown == windows.crend() ? nullptr : *shown;
}

#include "shell/startup.h"

#include "data/localserver.h"
#include "data/settings.h"
#include "shell/frmSplash.h"
#include "shell/inicio.h"
#include "toolkit/fonts.h"
#include "toolkit/msgbox.h"

#include <QApplication>
#include <QScreen>

Startup::Startup(QObject* parent) : QObject(parent)
{
    Fonts::install();
}

Startup::~Startup() = default;

bool Startup::begin()
{
    splash_ = std::make_unique<frmSplash>();
    connect(splash_.get(), &frmSplash::Form_KeyPress, this, &Startup::openMenu, Qt::QueuedConnection);
    splash_->show();
    splash_->activateWindow();
    splash_->setFocus();
    QApplication::processEvents();

    if (Settings::connection().usesPrivateServer()) {
        server_ = std::make_unique<LocalServer>(Settings::dataHome());
        if (!server_->start()) {
            MsgBox::show(QStringLiteral("No se pudo iniciar la base de datos del programa.\n\n") + server_->errorMessage(),
                         MsgBox::Critical, QStringLiteral("Tarquel"), splash_.get());
            splash_.reset();
            return false;
        }
    }
    return true;
}

void Startup::openMenu()
{
    if (!splash_ || menu_)
        return;
    splash_->hide();
    splash_.reset();

    menu_ = std::make_unique<inicio>();
    connect(menu_.get(), &inicio::terminar, this, &Startup::end);
    if (!menu_->Form_Load()) {
        menu_.reset();
        end(1);
        return;
    }
    // Without a window manager "maximised" means nothing: take the whole screen anyway.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        menu_->setGeometry(screen->availableGeometry());
    menu_->showMaximized();
    menu_->activateWindow();
}

void Startup::end(int exitCode)
{
    if (server_)
        server_->stop();
    Q_EMIT finished(exitCode);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/startup.h"

#include "db/class1.h"
#include "server/privateserver.h"
#include "core/settings.h"
#include "shell/frmSplash.h"
#include "shell/inicio.h"
#include "toolkit/fonts.h"
#include "toolkit/msgbox.h"
#include "toolkit/screenscale.h"

#include <QApplication>
#include <QScreen>

const QString Startup::alreadyOpen = QStringLiteral("El programa ya está abierto en esta cuenta.");

Startup::Startup(QObject* parent) : QObject(parent)
{
    Fonts::install();
    // Every window is drawn at the scale that fits the screen the menu opens on, decided once
    // before the first window is made.
    ScreenScale::apply(ScreenScale::forScreen(Settings::screenScale(), QGuiApplication::primaryScreen()));
}

Startup::~Startup()
{
    Class1::setReviver({});
}

bool Startup::begin()
{
    const bool privateServer = Settings::connection().usesPrivateServer();
    // A second copy would use the first one's server and lose it when the first one ends.
    if (privateServer && folderLock_.take(Settings::dataHome()) == FolderLock::Result::HeldByAnother) {
        MsgBox::show(alreadyOpen, MsgBox::Critical, QStringLiteral("Tarquel"));
        return false;
    }

    if (privateServer) {
        // The server (and, the first time, its data folder) is made while the splash is drawn
        // and waits for a key; its outcome arrives through the event loop, once the splash is up.
        server_ = std::make_unique<PrivateServer>(Settings::dataHome());
        connect(server_.get(), &PrivateServer::ready, this, &Startup::serverStarted);
        connect(server_.get(), &PrivateServer::failed, this, &Startup::serverFailed);
        server_->startInBackground();
    } else {
        serverReady_ = true;
    }

    splash_ = std::make_unique<frmSplash>();
    connect(splash_.get(), &frmSplash::Form_KeyPress, this, &Startup::keyPressed, Qt::QueuedConnection);
    splash_->show();
    splash_->activateWindow();
    splash_->setFocus();
    return true;
}

void Startup::keyPressed()
{
    keyPressed_ = true;
    if (serverReady_)
        openMenu();
}

void Startup::serverStarted()
{
    serverReady_ = true;
    // From now on a server that dies is started again when a statement finds it gone.
    PrivateServer* server = server_.get();
    Class1::setReviver([server](QString& why) { return server->revive(why); });
    if (keyPressed_)
        openMenu();
}

void Startup::serverFailed(const QString& message)
{
    MsgBox::show(QStringLiteral("No se pudo iniciar la base de datos del programa.\n\n") + message,
                 MsgBox::Critical, QStringLiteral("Tarquel"), splash_.get());
    splash_.reset();
    // The server object is still delivering this signal: it goes with the Startup.
    end(1);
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
    Class1::setReviver({});
    if (server_)
        server_->stop();
    folderLock_.release();
    Q_EMIT finished(exitCode);
}

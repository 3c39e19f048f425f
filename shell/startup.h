// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/folderlock.h"

#include <QObject>

#include <memory>

class PrivateServer;
class frmSplash;
class inicio;

// The program's start and end: the splash, the private database server (unless another
// server is configured) started behind it, the main menu once a key is pressed and the server
// answers, and the server stopped again at the end. One copy of the program at a time uses
// the private server's folder.
class Startup : public QObject {
    Q_OBJECT
public:
    explicit Startup(QObject* parent = nullptr);
    ~Startup() override;

    // Shows the splash and starts the private server in the background. Returns false (and
    // has told the operator) when another copy of the program already uses it; a server that
    // cannot start is reported later and ends the program through finished(1).
    bool begin();

    frmSplash* splash() const { return splash_.get(); }
    inicio* menu() const { return menu_.get(); }
    bool serverReady() const { return serverReady_; }

    static const QString alreadyOpen;

Q_SIGNALS:
    // The program is to end with this status.
    void finished(int exitCode);

private:
    void keyPressed();
    void serverStarted();
    void serverFailed(const QString& message);
    void openMenu();
    void end(int exitCode);

    FolderLock folderLock_;
    std::unique_ptr<PrivateServer> server_;
    std::unique_ptr<frmSplash> splash_;
    std::unique_ptr<inicio> menu_;
    bool keyPressed_ = false;
    bool serverReady_ = false;
};

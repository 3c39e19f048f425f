#pragma once

#include <QObject>

#include <memory>

class LocalServer;
class frmSplash;
class inicio;

// The program's start and end: the private database server (unless another server is
// configured), the splash, the main menu, and the server stopped again at the end.
class Startup : public QObject {
    Q_OBJECT
public:
    explicit Startup(QObject* parent = nullptr);
    ~Startup() override;

    // Shows the splash and starts the private server. Returns false (and has told the operator)
    // when the server cannot run.
    bool begin();

    frmSplash* splash() const { return splash_.get(); }
    inicio* menu() const { return menu_.get(); }

Q_SIGNALS:
    // The program is to end with this status.
    void finished(int exitCode);

private:
    void openMenu();
    void end(int exitCode);

    std::unique_ptr<LocalServer> server_;
    std::unique_ptr<frmSplash> splash_;
    std::unique_ptr<inicio> menu_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/inicio.h"

#include "backup/backuplog.h"
#include "db/class1.h"
#include "db/module1.h"
#include "db/operacionespendientes.h"
#include "db/schema.h"
#include "core/settings.h"
#include "shell/backupcommand.h"
#include "toolkit/errorreport.h"
#include "toolkit/fonts.h"
#include "toolkit/hotzone.h"
#include "toolkit/msgbox.h"
#include "toolkit/navigator.h"
#include "toolkit/screenloop.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

struct HotZoneRect {
    const char16_t* name;
    int left, top, width, height;
};

constexpr HotZoneRect hotZones[] = {
    {u"Image1", 3720, 3120, 1935, 2535},  // Clientes
    {u"Image2", 6240, 3240, 2295, 2415},  // Articulos
    {u"Image3", 1080, 3360, 2055, 2295},  // Ventas
    {u"Image4", 9120, 3120, 2295, 2295},  // Back-Up
};

} // namespace

inicio::inicio(QWidget* over)
    : Form(FormLayout{11970, 8970, QPoint(0, 0), QStringLiteral(":/pictures/inicio.jpg"), false}, over)
{
    setObjectName(QStringLiteral("inicio"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The menu is maximised: the design area is centred, the picture's ground all around it.
    centreDesignWhenLarger();

    Command1_ = addButton(QStringLiteral("Command1"), QStringLiteral("Salir"), 10440, 8280, 1215, 375,
                         Fonts::msSansSerif(8.25));
    // The only control that takes the focus: Enter or Space on the menu leaves the program.
    Command1_->setAutoDefault(true);
    Command1_->setDefault(true);
    connect(Command1_, &QPushButton::clicked, this, &inicio::Command1_Click);
    // Beside "Salir" and like it; reached by Tab, never the default: Enter still leaves.
    Command2_ = addButton(QStringLiteral("Command2"), QStringLiteral("Informes"), 9000, 8280, 1215, 375,
                          Fonts::msSansSerif(8.25));
    Command2_->setAutoDefault(false);
    Command2_->setFocusPolicy(Qt::TabFocus);
    connect(Command2_, &QPushButton::clicked, this, &inicio::Command2_Click);

    // The picture holds the badge; the version on it is the program's own.
    addLabel(QStringLiteral("Version"), QCoreApplication::applicationVersion(), 8340, 510, 840, 420,
             Fonts::named(QStringLiteral("DejaVu Sans"), 12.75, true), Qt::AlignCenter, QColor(0x4a, 0x30, 0x00));

    for (const HotZoneRect& zone : hotZones)
        add<HotZone>(QString::fromUtf16(zone.name), zone.left, zone.top, zone.width, zone.height);
    connect(hotZone(1), &HotZone::clicked, this, &inicio::Image1_Click);
    connect(hotZone(2), &HotZone::clicked, this, &inicio::Image2_Click);
    connect(hotZone(3), &HotZone::clicked, this, &inicio::Image3_Click);
    connect(hotZone(4), &HotZone::clicked, this, &inicio::Image4_Click);
    backup_ = new BackupCommand(this);
    Command1_->setFocus();
}

HotZone* inicio::hotZone(int number) const
{
    return findChild<HotZone*>(QStringLiteral("Image%1").arg(number));
}

bool inicio::Form_Load()
{
    // A password or a key that other accounts can read is said before anything else.
    const QStringList expuestos = Settings::exposedSecrets();
    if (!expuestos.isEmpty())
        MsgBox::show(expuestos.join(QStringLiteral("\n\n")), MsgBox::Critical, QStringLiteral("Tarquel"), this);
    return ErrorReport::guard(
        [this] {
            Module1::AbrirConexion();
            // Tables that hold no transaction are said once, with what to do about them.
            const QString aviso = Schema::prepararBase(Module1::conexion().db());
            if (!aviso.isEmpty())
                MsgBox::show(aviso, MsgBox::OkOnly, {}, this);
            // A backup that failed or is old is said once, at start.
            const QString copia = BackupLog::notice(BackupLog::path(), QDate::currentDate());
            if (!copia.isEmpty())
                MsgBox::show(copia, MsgBox::Critical, QStringLiteral("Tarquel"), this);
            // Sales and payments whose answer was lost on an earlier run are looked up now.
            const QStringList resueltas = OperacionesPendientes::resolver();
            if (!resueltas.isEmpty())
                MsgBox::show(QStringLiteral("Se comprobaron ventas y pagos cuya respuesta se había perdido al "
                                            "cortarse la conexión:\n\n")
                                 + resueltas.join(QLatin1Char('\n')),
                             MsgBox::OkOnly, {}, this);
        },
        this);
}

void inicio::showScreen(std::unique_ptr<Form> screen)
{
    ScreenLoop::run(std::move(screen));
    Command1_->setFocus();
}

void inicio::Image1_Click()
{
    showScreen(Navigator::customers(this));
}

void inicio::Image2_Click()
{
    showScreen(Navigator::articles(this));
}

void inicio::Image3_Click()
{
    showScreen(Navigator::customerPicker(this));
}

void inicio::Image4_Click()
{
    backup_->run(Settings::backupScript());
}

void inicio::Command2_Click()
{
    showScreen(Navigator::reports(this));
}

void inicio::Command1_Click()
{
    // The copy reads from the program's server, which stops once the program ends.
    backup_->waitForEnd();
    Module1::CerrarConexion();
    hide();
    Q_EMIT terminar(0);
}

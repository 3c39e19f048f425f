// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/traecliente.h"

#include "store/customerrecords.h"
#include "db/module1.h"
#include "toolkit/errorreport.h"
#include "toolkit/flexgrid.h"
#include "toolkit/fonts.h"
#include "toolkit/navigator.h"
#include "toolkit/searchlist.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

const FormLayout pickerLayout{6420, 4470, QPoint(2940, 2415), QStringLiteral(":/pictures/traecliente.jpg"), false};

// The picker searches the customers by the customer screen's fields but the group, and shows
// each one's class.
SearchList::Description listDescription()
{
    return {
        CustomerRecords::pickerListing(),
        QStringLiteral("Apellido"),
        SearchList::headings({{2, QStringLiteral("Código")},
                              {10, QStringLiteral("Apellido y Nombre")},
                              {23, QStringLiteral("Teléfono")},
                              {6, QStringLiteral("Curso")}}),
        // The class tells apart pupils of the same name.
        {1000, 3000, 1100, 900},
        SearchList::FieldTrigger::Typing,
        {{360, 360, 1560, 315},
         {360, 600, 1455, 315},
         {1920, 360, 840, 315},
         {2760, 360, 1200, 315},
         {1920, 600, 2175, 285},
         {120, 1320, 5895, 255},
         {240, 1560, 6015, 1815}},
    };
}

} // namespace

traecliente::traecliente(QWidget* over)
    : Form(pickerLayout, over)
{
    buildControls();
    buildMenu();
    connectHandlers();
    Form_Load();
}

void traecliente::buildControls()
{
    const QFont buttons = Fonts::tahoma(9.75);

    list_ = new SearchList(*this, listDescription());
    Grid1_ = list_->Grid1();
    // High enough for an accent over a capital: "Álvarez", "Íñigo".
    Grid1_->fitRowsToFont(4);
    Grid1_->setBackColorSel(QColor(0, 0, 192));
    Grid1_->setForeColorSel(palette().color(QPalette::HighlightedText));

    Command2_ = addButton(QStringLiteral("Command2"), QStringLiteral("Nueva Venta (F5)"), 240, 3720, 1695, 375, buttons);
    Command3_ = addButton(QStringLiteral("Command3"), QStringLiteral("Slados (F6)"), 2280, 3720, 1695, 375, buttons);
    Command1_ = addButton(QStringLiteral("Command1"), QStringLiteral("Volver al menu"), 4320, 3720, 1695, 375, buttons);

    setTabOrderOf({list_->buscar1(), list_->Combo1(), Grid1_, Command2_, Command3_, Command1_});
    list_->buscar1()->setFocus();
}

void traecliente::buildMenu()
{
    // The window has no title bar and no room above its client area, so the menu bar stays out
    // of sight; its items are reached through their keys, which work wherever the focus is.
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("menuBar"));
    menuBar_->hide();
    menu_ = menuBar_->addMenu(QStringLiteral("Menu"));
    menu_->setObjectName(QStringLiteral("menu"));

    nuevaventa_ = menu_->addAction(QStringLiteral("Nueva Venta"));
    nuevaventa_->setObjectName(QStringLiteral("nuevaventa"));
    nuevaventa_->setShortcut(QKeySequence(Qt::Key_F5));

    Saldos22_ = menu_->addAction(QStringLiteral("Saldos22"));
    Saldos22_->setObjectName(QStringLiteral("Saldos22"));
    Saldos22_->setShortcut(QKeySequence(Qt::Key_F6));

    addAction(nuevaventa_);
    addAction(Saldos22_);
}

void traecliente::connectHandlers()
{
    connect(list_, &SearchList::prefixChanged, this, &traecliente::buscar1_Change);
    // Enter in the search box or on the list opens the sale for the highlighted row, as F5 does.
    connect(list_->buscar1(), &QLineEdit::returnPressed, this, &traecliente::nueva_venta);
    Grid1_->installEventFilter(this);
    // Only typing raises the change: choosing an entry from the list does not refresh.
    connect(list_, &SearchList::fieldChanged, this, &traecliente::Combo1_Change);
    connect(Command2_, &QPushButton::clicked, this, &traecliente::Command2_Click);
    connect(Command3_, &QPushButton::clicked, this, &traecliente::Command3_Click);
    connect(Command1_, &QPushButton::clicked, this, &traecliente::Command1_Click);
    connect(nuevaventa_, &QAction::triggered, this, &traecliente::nuevaventa_Click);
    connect(Saldos22_, &QAction::triggered, this, &traecliente::Saldos22_Click);
}

bool traecliente::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid1_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            nueva_venta();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void traecliente::Saldo()
{
    // The customer goes from the highlighted row straight to the next screen; the program-wide
    // key only follows it, for whoever reads it there.
    const std::optional<Customer> customer = highlightedCustomer();
    if (!customer)
        return;
    Module1::id_seleccionado() = customer->id;
    ErrorReport::guard([&] { handOver(Navigator::account(*customer, over())); }, this);
}

void traecliente::nueva_venta()
{
    const std::optional<Customer> customer = highlightedCustomer();
    if (!customer)
        return;
    Module1::id_seleccionado() = customer->id;
    handOver(Navigator::sale(*customer, over()));
}

void traecliente::actualizar()
{
    // A text that names no field leaves the list as it is until it names one again; whatever
    // came of the read, no customer is chosen until F5 or F6 chooses the highlighted one.
    list_->actualizar();
    Module1::id_seleccionado().clear();
}

void traecliente::Form_Load()
{
    actualizar();
}

void traecliente::buscar1_Change()
{
    actualizar();
}

void traecliente::Combo1_Change()
{
    actualizar();
    list_->showField();
}

void traecliente::Command2_Click()
{
    nueva_venta();
}

void traecliente::nuevaventa_Click()
{
    nueva_venta();
}

void traecliente::Command3_Click()
{
    Saldo();
}

void traecliente::Saldos22_Click()
{
    Saldo();
}

void traecliente::Command1_Click()
{
    unload();
}

std::optional<Customer> traecliente::highlightedCustomer() const
{
    if (!list_->hasCurrentRow())
        return std::nullopt;
    const int row = Grid1_->Row();
    return Customer{Grid1_->TextMatrix(row, 0), Grid1_->TextMatrix(row, 1)};
}

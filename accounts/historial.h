// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/customerrecords.h"
#include "store/historyrecords.h"
#include "toolkit/form.h"

#include <QDate>
#include <QList>

class FlexGrid;
class QDateEdit;
class QLabel;
class QPushButton;

// A customer's history, opened from the account screen: every item sold with its state, every
// payment with its amount and change, every correction with its reason, narrowed to a period.
// A payment of the journal chosen here can be undone. Prints and exports as the reports do;
// "Volver" goes back to the account.
class historial : public Form {
    Q_OBJECT
public:
    explicit historial(const Customer& customer, QWidget* over = nullptr);

    // Reads the whole history again and shows the period.
    void actualizar();

    // "Deshacer Pago": undoes the payment on the chosen row, with a reason.
    void Command1_Click();
    // "Imprimir": the rows on view on the default printer.
    void Command2_Click();
    // "Exportar": the rows on view as a spreadsheet file, through a save dialog.
    void Command3_Click();
    // "Volver".
    void Command4_Click();

    const QList<Movimiento>& enVista() const { return enVista_; }
    // True once a payment was undone here: the account's last change may be stale.
    bool pagoDeshecho() const { return pagoDeshecho_; }
    QString proposedExportPath() const;
    // Writes the rows on view to the file; a failure is shown to the operator. False then.
    bool exportTo(const QString& path);

private:
    void leer();
    void mostrarPeriodo();

    Customer customer_;
    QDate hoy_;
    bool pagoDeshecho_ = false;
    QList<Movimiento> todos_;
    QList<Movimiento> enVista_;

    QLabel* Label1_ = nullptr;
    QDateEdit* desde_ = nullptr;
    QDateEdit* hasta_ = nullptr;
    FlexGrid* Grid1_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QPushButton* Command4_ = nullptr;
};

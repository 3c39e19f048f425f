// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/dberror.h"
#include "core/money.h"

#include "store/customerrecords.h"
#include "store/salelinerecords.h"
#include "toolkit/form.h"

#include <QVariantList>

#include <optional>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

// A customer's account ("saldos": what is owed): every unpaid item with the amount owed, the
// payment that settles whole items, and the way back to the customer picker. The customer is
// handed over by whoever opens the screen; its name heads the screen and its id stays in the
// hidden id2 box.
class saldos : public Form {
    Q_OBJECT
public:
    explicit saldos(const Customer& customer, QWidget* over = nullptr);

    void Form_Load();
    // Rebuilds the list and the amount owed from the database.
    void actualizar();

    // "Volver": back to a freshly loaded customer picker.
    void Command1_Click();
    // "Ingresar Monto a Pagar": settles whole items with the amount in ingresar.
    void Command2_Click();
    // "Imprimir Total Articulos": prints the unpaid items as listed.
    void Command3_Click();
    // "Imprimir Pagados Hoy": prints the items paid today.
    void Command4_Click();
    // "Anular (F7)": annuls the chosen unpaid items (Row to RowSel), with a reason.
    void Command5_Click();
    // "Historial (F8)": the customer's history, over this screen; the list is read again after it.
    void Command6_Click();

    // The history opened by Command6, while it is open.
    Form* historialAbierto() const { return historial_; }

private:
    // Reads the list and the amount owed; a failure is thrown as DbError.
    void recargar();
    // How much of an item of several units to annul: none for all of it (or cancelled, said in
    // cancelled). A quantity not understood is asked again.
    std::optional<Money> askPart(const QString& articulo, Money tiene, bool& cancelled);
    // The payment met a lost connection and its outcome is unknown: said, and kept with its key.
    void outcomeUnknown(const DbError& error, Money monto);

    Customer customer_;
    QLabel* Label1_ = nullptr;
    FlexGrid* Grid1_ = nullptr;
    // "Favor": the change handed back after a payment ("Vuelto $").
    QLineEdit* Favor_ = nullptr;
    QLineEdit* debe_ = nullptr;
    QLineEdit* ingresar_ = nullptr;
    QLineEdit* totalpagado_ = nullptr;
    QLineEdit* id2_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QPushButton* Command4_ = nullptr;
    QPushButton* Command5_ = nullptr;
    QPushButton* Command6_ = nullptr;
    Form* historial_ = nullptr;

    // The account's items read while the screen was made, for its first listing.
    std::optional<SaleLineRecords::Lista> firstItems_;
    // The ids of the unpaid items as listed, for the payment to check it pays what was seen.
    QVariantList mostrados_;
    // What each of them came to as listed: a payment settles nothing when one changed since.
    QList<Money> totalesMostrados_;
    // The operation key of the payment about to be taken; a new one after every payment whose
    // outcome is known. Pressed again under it, a payment stands for the earlier press only with
    // the same amount and the same items listed.
    QString clavePago_;
    // The payment under clavePago_ may be stored already: its outcome was lost with the connection.
    bool incierto_ = false;
};

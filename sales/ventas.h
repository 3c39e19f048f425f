// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/dberror.h"

#include "store/customerdetails.h"
#include "store/customerrecords.h"
#include "store/motivoventa.h"
#include "store/salesaver.h"
#include "toolkit/form.h"

class FlexGrid;
class QKeyEvent;
class QColor;
class QLabel;
class QLineEdit;
class QPushButton;

// The sale entry screen: the operator scans or types bar codes for one customer; every article
// found becomes a line of the grid and its amount is added to the running total. The sale
// reaches the database only when it is saved. The customer is handed over by whoever opens the
// screen; its name heads the screen and its id stays in the hidden id box.
class ventas : public Form {
    Q_OBJECT
public:
    explicit ventas(const Customer& customer, QWidget* over = nullptr);

    // Removes the current line and takes its amount off the total.
    void borraultimo();
    // Empties the sale.
    void borratodos();

    void Form_Load();
    // A character typed into Text1: 13 (Enter) looks the code up, 32 (Space) sets the
    // quantity for the next article. Both keys are used up here and never typed into the box.
    void Text1_KeyPress(int KeyAscii);
    void Command3_Click();
    void Command4_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Enter, or a key that types a character: what a scanner sends.
    static bool isScanKey(const QKeyEvent& key);
    void buildControls();
    void connectHandlers();
    void lookUpCode();
    void takeQuantity();
    // The quantity for the next article, shown beside the box while it is not 1.
    void setQuantity(const QString& quantity);
    void showQuantityNote(const QString& text, const QColor& colour);
    void showTotal();
    // The customer's notices and allergens, in red over the sale.
    void showNotices();
    // A line of an article with the customer's allergens: refused with a beep, unless the
    // operator confirms and gives a reason, which is kept for the journal. True: add the line.
    bool allergenLineTaken(const QStringList& line);
    // A sale that takes the debt past the limit: said, and kept only with a reason. False: not
    // to be saved now.
    bool limitSigned();
    // The reasons that still apply to the lines on the grid.
    QList<MotivoVenta> motivosDeLasLineas() const;
    // Why the sale was stored not: a reason is missing for a warning.
    QString missingReasonText(const SaleSaver::SinMotivo& sinMotivo) const;
    // Why a sale was not stored: its customer or articles deleted meanwhile, named.
    QString refusalText(const SaleSaver::Rechazada& rechazada) const;
    // The sale met a lost connection and its outcome is unknown: said, and kept with its key.
    void outcomeUnknown(const DbError& error, int lineCount);

    Customer customer_;
    QLabel* Label1_ = nullptr;
    FlexGrid* Grid1_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* cantidad_ = nullptr;
    // "Text2": the sale's running total.
    QLineEdit* Text2_ = nullptr;
    QPushButton* Command4_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QLineEdit* id_ = nullptr;
    QLineEdit* cant_ = nullptr;
    QLabel* avisos_ = nullptr;
    // The customer's details, read as the screen opens.
    DetallesCliente detalles_;
    // The reasons given for the warnings of this sale.
    QList<MotivoVenta> motivos_;
    // The sale's operation key, kept until the sale is stored: pressing again after a failure
    // never stores it twice.
    QString claveVenta_;
    // The sale under claveVenta_ may be stored already: its outcome was lost with the connection.
    bool incierta_ = false;
};

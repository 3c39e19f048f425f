// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/customerrecords.h"
#include "toolkit/form.h"

#include <optional>

class FlexGrid;
class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class SearchList;

// The customer picker ("trae cliente": fetches the customer): lists the customers, narrowed by a search field and a typed prefix, and
// opens a new sale or the account of the customer under the grid's current row.
class traecliente : public Form {
    Q_OBJECT
public:
    explicit traecliente(QWidget* over = nullptr);

    // Opens the account screen for the customer under the current row.
    void Saldo();
    // Opens the sale entry screen for the customer under the current row.
    void nueva_venta();
    // Refills the list from the database.
    void actualizar();

    void Form_Load();
    void buscar1_Change();
    void Combo1_Change();
    void Command2_Click();
    void nuevaventa_Click();
    void Command3_Click();
    void Saldos22_Click();
    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    void connectHandlers();
    // The customer of the grid's highlighted row, as the next screen receives it; none on an
    // empty list.
    std::optional<Customer> highlightedCustomer() const;

    SearchList* list_ = nullptr;
    FlexGrid* Grid1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* nuevaventa_ = nullptr;
    QAction* Saldos22_ = nullptr;
};

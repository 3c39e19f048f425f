// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/form.h"

class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class SearchList;

// The customer list: narrowed by a search field and a typed prefix; a click on a row fills the
// entry fields, from which a customer is added or the chosen one changed; the customer under
// the current row can be deleted.
class clientes : public Form {
    Q_OBJECT
public:
    explicit clientes(QWidget* over = nullptr);

    // Refills the list for the search field and prefix, clears the entry fields and returns to
    // entering a new customer.
    void actualizar();
    // Empties codigo, apellido and telefono, and the details (class, limit, notices,
    // allergens); the group and the chosen customer stay.
    void borracampos();

    void Form_Load();
    void buscar1_Change();
    void Combo1_Click();
    void Grid1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    // "Importar...": a CSV file chosen, previewed and imported.
    void importar_Click();
    // "Exportar...": the whole list as a workbook or CSV, through a save dialog.
    void exportar_Click();

    // The import of the file, through its preview; the list is read again after it. True when
    // records were written.
    bool importFrom(const QString& path);
    // The whole list written to the file; a failure is shown to the operator. False then.
    bool exportTo(const QString& path);
    // The file the export proposes.
    static QString proposedExportPath();

private:
    void buildControls();
    void buildDetails();
    void connectHandlers();
    // The customer this screen chose (none: empty); id_seleccionado follows it.
    void choose(const QString& id);

    // The customer the save changes: chosen on this screen, let go at every listing.
    QString elegido_;
    SearchList* list_ = nullptr;
    FlexGrid* Grid1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLineEdit* codigo_ = nullptr;
    QLabel* Label3_ = nullptr;
    QLineEdit* apellido_ = nullptr;
    QLabel* Label4_ = nullptr;
    QLineEdit* telefono_ = nullptr;
    QLabel* cargolabel_ = nullptr;
    QComboBox* cargobox_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QPushButton* Command4_ = nullptr;
    QPushButton* Command1_ = nullptr;
    // The details the school keeps beside the customer.
    QLineEdit* curso_ = nullptr;
    QLineEdit* limite_ = nullptr;
    QLineEdit* avisos_ = nullptr;
    QListWidget* alergenos_ = nullptr;
    QPushButton* importar_ = nullptr;
    QPushButton* exportar_ = nullptr;
};

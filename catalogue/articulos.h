// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/form.h"

class FlexGrid;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class SearchList;

// The article list with bar codes and prices: narrowed by a search field and a typed prefix,
// always in bar code order; a double-click on a row fills the entry fields, from which an
// article is added or the chosen one changed; the article under the current row can be deleted
// and the listed articles printed. The list can be narrowed to the articles whose bar code
// another one has too, so that those codes can be mended.
class articulos : public Form {
    Q_OBJECT
public:
    explicit articulos(QWidget* over = nullptr);

    // Refills the list for the search field and prefix (or with the repeated codes, while they
    // are shown), clears the entry fields and returns to entering a new article.
    void actualizar();
    // Empties codigo, descripcion and precio; the chosen article stays chosen.
    void borracampos();

    void Form_Load();
    void buscar1_Change();
    void Combo1_Change();
    void Grid1_DblClick();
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
    void Command5_Click();
    // "Códigos Repetidos": lists only the articles whose bar code another one has too, until
    // pressed again or a search is typed.
    void Command6_Click();

private:
    void buildControls();
    void connectHandlers();
    void showStoredPrice();
    // Shows the repeated codes; false, with the usual list left to show, when there are none.
    bool listRepeated();
    // The article this screen chose (none: empty); id_seleccionado follows it.
    void choose(const QString& id);

    // The article the save changes: chosen on this screen, let go at every listing.
    QString elegido_;
    SearchList* list_ = nullptr;
    FlexGrid* Grid1_ = nullptr;
    QPushButton* Command5_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLineEdit* codigo_ = nullptr;
    QLabel* Label4_ = nullptr;
    QLineEdit* precio_ = nullptr;
    QLabel* Label3_ = nullptr;
    QLineEdit* descripcion_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QPushButton* Command4_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command6_ = nullptr;
    bool repetidos_ = false;
    // What the article contains, of the fixed list of allergens.
    QListWidget* alergenos_ = nullptr;
    QPushButton* importar_ = nullptr;
    QPushButton* exportar_ = nullptr;
};

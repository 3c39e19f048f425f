// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/customerdetails.h"
#include "store/debtorrecords.h"
#include "store/takingsrecords.h"
#include "toolkit/form.h"

#include <QDate>
#include <QList>

#include <optional>

class FlexGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The reports: who owes what ("Deudores", by group, with a filter by group) and what came in on
// a day ("Caja del día"). Each list prints and exports as a spreadsheet file; "Volver" goes back
// to the menu.
class informes : public Form {
    Q_OBJECT
public:
    enum class Lista { Deudores, Caja, SobreLimite };

    explicit informes(QWidget* over = nullptr);

    void Form_Load();

    // "Deudores": every customer who owes something.
    void Command1_Click();
    // "Caja del día": the day chosen in fecha.
    void Command2_Click();
    // "Imprimir": the list on view on the default printer.
    void Command3_Click();
    // "Exportar": the list on view as a spreadsheet file, through a save dialog.
    void Command4_Click();
    // "Volver": back to the menu.
    void Command5_Click();
    // "Sobre el límite": the customers who owe more than their limit.
    void Command6_Click();

    Lista lista() const { return lista_; }
    const ListaDeudores& deudores() const { return deudores_; }
    const Caja& caja() const { return caja_; }
    const QList<SobreLimite>& sobreLimite() const { return sobreLimite_; }

    // The file the export proposes for the list on view.
    QString proposedExportPath() const;
    // Writes the list on view to the file; a failure is shown to the operator. False then.
    bool exportTo(const QString& path);

    // The filter's first entry, which lists every group; the groups present follow it.
    static QString todosText() { return QStringLiteral("Todos"); }

private:
    void mostrar(Lista lista);
    void leerDeudores();
    void leerCaja();
    void leerSobreLimite();
    std::optional<QString> grupoElegido() const;
    void llenarGrupos();

    Lista lista_ = Lista::Deudores;
    QDate hoy_;
    ListaDeudores deudores_;
    Caja caja_;
    QList<SobreLimite> sobreLimite_;

    QLabel* Label1_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QLabel* Label2_ = nullptr;
    QComboBox* Combo1_ = nullptr;
    QLabel* Label3_ = nullptr;
    QDateEdit* fecha_ = nullptr;
    QList<QLabel*> encabezadoDeudores_;
    QList<QLabel*> encabezadoCaja_;
    QList<QLabel*> encabezadoLimite_;
    QPushButton* Command6_ = nullptr;
    FlexGrid* Grid1_ = nullptr;
    QLabel* Label7_ = nullptr;
    QLineEdit* total_ = nullptr;
    QLabel* Label9_ = nullptr;
    QLabel* Label10_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QPushButton* Command4_ = nullptr;
    QPushButton* Command5_ = nullptr;
};

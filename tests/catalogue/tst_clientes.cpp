#include "catalogue/clientes.h"
#include "data/module1.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "toolkit/flexgrid.h"
#include "toolkit/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace ScreenDriver;
using namespace Qt::StringLiterals;

// The customer screen driven as an operator drives it, against a fresh database each case.
class tst_clientes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void window();
    void controls_data();
    void controls();
    void keyboardOrder();
    void openingListsEveryoneByCode();
    void search_data();
    void search();
    void choosingFieldRefreshesAtOnce();
    void typingFieldNameWaitsForNextRefresh();
    void unknownSearchFieldLeavesList();
    void clickFillsFields();
    void refreshClearsFields();
    void insert_data();
    void insert();
    void emptyNameSavesNothing();
    void update_data();
    void update();
    void saveAfterClearingFieldsChangesNothing();
    void groupBoxKeepsItsText();
    void remove_data();
    void remove();
    void deleteActsOnCurrentRow();
    void emptyListDoesNothing();
    void failingStatementIsReported();
    void backLeavesChoice();

private:
    // The screen, opened and shown, with the controls the cases use.
    void open();
    template <typename Widget>
    Widget* control(const char* name) const
    {
        return ScreenDriver::control<Widget>(screen_.get(), name);
    }
    FlexGrid* grid() const { return control<FlexGrid>("Grid1"); }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    QComboBox* combo(const char* name) const { return control<QComboBox>(name); }
    void press(const char* button) { ScreenDriver::press(screen_.get(), button); }
    QStringList entryFields() const
    {
        return {box("codigo")->text(), box("apellido")->text(), box("telefono")->text()};
    }
    // Customers with ids chosen so that searching the id as text shows.
    void seedSearchable();

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<MessageRecorder> boxes_;
    std::unique_ptr<clientes> screen_;
};

void tst_clientes::init()
{
    db_ = std::make_unique<TestDatabase>();
    boxes_ = std::make_unique<MessageRecorder>();
}

void tst_clientes::cleanup()
{
    screen_.reset();
    boxes_.reset();
    db_.reset();
}

void tst_clientes::open()
{
    screen_ = std::make_unique<clientes>();
    QVERIFY(showActive(*screen_));
    settle();
}

void tst_clientes::seedSearchable()
{
    const QList<QStringList> customers = table({
        {"1", "García, Ana", "4521", "Docentes"},
        {"2", "Pérez, Juan", "4210", "Alumnos"},
        {"10", "Gómez, Luis", "15-3344", "Celadores"},
        {"15", "Garcete, Rosa", "4209", "No Docentes"},
        {"19", "López, Marta", "4522", "Administrativos"},
        {"20", "Zapata, Ezequiel", "3000", "Otros"},
        {"100", "Iglesias, Inés", "4200", "Hijos de"},
        {"101", "O'Brien, Sean", "5'5", "Pa\\dres"},
        {"200", "RuizDiaz, Eva", "6000", "Alumnos B"},
        {"1000", "Ruiz\\Diaz, Ema", "4\\21", "Ex'alumnos"},
    });
    for (const QStringList& c : customers) {
        db_->exec(QStringLiteral("INSERT INTO clientes (id, nombre, telefono, cargo) VALUES (?,?,?,?)"),
                  {c[0].toInt(), c[1], c[2], c[3]});
    }
}

void tst_clientes::window()
{
    open();
    QVERIFY(screen_->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(screen_->size(), QSize(627, 490));
    QCOMPARE(screen_->pos(), QPoint(91, 71));
    QVERIFY(screen_->windowTitle().isEmpty());
}

void tst_clientes::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");

    auto row = [](const char* name, const QString& text, QRect twips, const char* family, double points) {
        QTest::newRow(name) << QString::fromLatin1(name) << text << twips << QString::fromLatin1(family) << points;
    };
    const QString headings = QStringLiteral("  Código          Apellido y Nombre")
                             + QString(33, QLatin1Char(' ')) + QStringLiteral("Teléfono")
                             + QString(16, QLatin1Char(' ')) + QStringLiteral("Cargo");
    row("Label7", "Buscar por:", {1200, 840, 1560, 315}, "Verdana", 9.75);
    row("Combo1", "Código", {1200, 1080, 1455, 315}, "Verdana", 8.25);
    row("Label9", "Ingrese", {3240, 840, 840, 315}, "Verdana", 9.75);
    row("Label8", "Código", {4080, 840, 1200, 315}, "Verdana", 9.75);
    row("buscar1", "", {3240, 1080, 2175, 285}, "Verdana", 9.75);
    row("Label1", headings, {360, 1680, 8175, 255}, "Verdana", 8.25);
    row("Grid1", "", {360, 1920, 7575, 3855}, "Tahoma", 9.75);
    row("Label2", "Código", {360, 6120, 1440, 315}, "Verdana", 9.75);
    row("codigo", "", {360, 6360, 1455, 285}, "Verdana", 9.75);
    row("Label3", "Apellido y Nombre", {2040, 6120, 1920, 315}, "Verdana", 9.75);
    row("apellido", "", {2040, 6360, 1815, 285}, "Verdana", 9.75);
    row("Label4", "Telefono", {4080, 6120, 1785, 315}, "Verdana", 9.75);
    row("telefono", "", {4080, 6360, 1815, 285}, "Verdana", 9.75);
    row("cargolabel", "Cargos", {6120, 6120, 1425, 315}, "Verdana", 9.75);
    row("cargobox", "Docentes", {6120, 6360, 1455, 315}, "Verdana", 8.25);
    row("Command2", "Guardar/Modificar", {360, 6840, 1695, 375}, "Tahoma", 9.75);
    row("Command3", "Borrar Cliente", {2280, 6840, 1695, 375}, "Tahoma", 9.75);
    row("Command4", "Borrar Campos", {4200, 6840, 1695, 375}, "Tahoma", 9.75);
    row("Command1", "Volver", {6840, 6840, 1695, 375}, "Tahoma", 9.75);
}

void tst_clientes::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, twips);
    QFETCH(QString, family);
    QFETCH(double, points);

    open();
    auto* widget = screen_->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), Twips::rect(twips.x(), twips.y(), twips.width(), twips.height()));
    QCOMPARE(widget->font().family(), family);
    QCOMPARE(widget->font().pointSizeF(), points);
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(widget))
        shown = label->text();
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        shown = button->text();
    else if (auto* line = qobject_cast<QLineEdit*>(widget))
        shown = line->text();
    else if (auto* comboBox = qobject_cast<QComboBox*>(widget))
        shown = comboBox->currentText();
    QCOMPARE(shown, text);
}

void tst_clientes::keyboardOrder()
{
    open();
    QCOMPARE(QApplication::focusWidget(), grid());
    QVERIFY(!box("codigo")->isEnabled());
    QVERIFY(box("codigo")->isReadOnly());
    QCOMPARE(combo("Combo1")->count(), 4);
    QCOMPARE(combo("cargobox")->count(), 7);
    QCOMPARE(combo("cargobox")->itemText(5), QStringLiteral("Hijos de"));
    QCOMPARE(tabOrder(11), (texts({"Grid1", "buscar1", "Combo1", "apellido", "telefono", "Command4", "Command3",
                                        "Command2", "Command1", "cargobox", "Grid1"})));
}

void tst_clientes::openingListsEveryoneByCode()
{
    const int second = db_->addCliente(QStringLiteral("Benítez, Carla"), QStringLiteral("4400"), QStringLiteral("Alumnos"));
    db_->exec(QStringLiteral("UPDATE clientes SET id = 5 WHERE id = ?"), {second});
    db_->addCliente(QStringLiteral("Acosta, Raúl"), {}, QStringLiteral("Otros"));
    db_->exec(QStringLiteral("INSERT INTO clientes (id, nombre, telefono, cargo) VALUES (2, 'Zárate', '', 'Docentes')"));
    open();

    QCOMPARE(gridTexts(grid()), (table({{"2", "Zárate", "", "Docentes"},
                                               {"5", "Benítez, Carla", "4400", "Alumnos"},
                                               {"6", "Acosta, Raúl", "", "Otros"}})));
    QCOMPARE(control<QLabel>("Label8")->text(), QStringLiteral("Código"));
    QCOMPARE(grid()->Row(), 0);
    for (int c = 0; c < 4; ++c)
        QVERIFY(!grid()->isColumnHidden(c));
    QCOMPARE(grid()->ColWidth(1), 3600);
    QVERIFY(boxes_->calls().isEmpty());
}

void tst_clientes::search_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("id as text") << "Código" << "1" << texts({"1", "10", "15", "19", "100", "101", "1000"});
    QTest::newRow("id, two digits") << "Código" << "20" << texts({"20", "200"});
    QTest::newRow("every id") << "Código" << ""
                              << texts({"1", "2", "10", "15", "19", "20", "100", "101", "200", "1000"});
    QTest::newRow("name, sorted by name") << "Apellido" << "gar" << texts({"15", "1"});
    QTest::newRow("name, % wildcard") << "Apellido" << "%ez" << texts({"10", "19", "2", "20"});
    QTest::newRow("name, _ wildcard") << "Apellido" << "_a" << texts({"15", "1", "20"});
    QTest::newRow("name with quote") << "Apellido" << "O'B" << texts({"101"});
    QTest::newRow("name with backslash") << "Apellido" << "Ruiz\\D" << texts({"1000"});
    QTest::newRow("name, nothing found") << "Apellido" << "xyz" << QStringList{};
    QTest::newRow("phone, sorted by phone") << "Telefono" << "42" << texts({"100", "15", "2"});
    QTest::newRow("phone, four digits") << "Telefono" << "452" << texts({"1", "19"});
    QTest::newRow("phone with quote") << "Telefono" << "5'" << texts({"101"});
    QTest::newRow("phone with backslash") << "Telefono" << "4\\" << texts({"1000"});
    QTest::newRow("group, sorted by group") << "Cargo" << "A" << texts({"19", "2", "200"});
    QTest::newRow("group with backslash") << "Cargo" << "Pa\\" << texts({"101"});
    QTest::newRow("group with quote") << "Cargo" << "Ex'" << texts({"1000"});
}

void tst_clientes::search()
{
    QFETCH(QString, field);
    QFETCH(QString, prefix);
    QFETCH(QStringList, ids);

    seedSearchable();
    open();
    QVERIFY(chooseFromList(combo("Combo1"), field));
    QCOMPARE(control<QLabel>("Label8")->text(), field);
    type(box("buscar1"), prefix);

    QCOMPARE(columnTexts(grid(), 0), ids);
    QVERIFY(boxes_->calls().isEmpty());
}

void tst_clientes::choosingFieldRefreshesAtOnce()
{
    seedSearchable();
    open();
    clickRow(grid(), 1);
    QCOMPARE(Module1::id_seleccionado(), QStringLiteral("2"));

    QVERIFY(chooseFromList(combo("Combo1"), QStringLiteral("Apellido")));

    QCOMPARE(columnTexts(grid(), 0).first(), QStringLiteral("15"));  // Garcete
    QCOMPARE(columnTexts(grid(), 0).last(), QStringLiteral("20"));   // Zapata
    QCOMPARE(control<QLabel>("Label8")->text(), QStringLiteral("Apellido"));
    QCOMPARE(entryFields(), QStringList(3));
    QVERIFY(Module1::id_seleccionado().isEmpty());
}

void tst_clientes::typingFieldNameWaitsForNextRefresh()
{
    seedSearchable();
    open();
    const QStringList byCode = columnTexts(grid(), 0);

    QLineEdit* fieldText = combo("Combo1")->lineEdit();
    fieldText->setFocus();
    retype(fieldText, QStringLiteral("Apellido"));
    QTest::keyClick(fieldText, Qt::Key_Return);
    QTest::keyClick(fieldText, Qt::Key_Tab);

    QCOMPARE(columnTexts(grid(), 0), byCode);
    QCOMPARE(control<QLabel>("Label8")->text(), QStringLiteral("Código"));

    type(box("buscar1"), QStringLiteral("g"));
    QCOMPARE(columnTexts(grid(), 0), (texts({"15", "1", "10"})));
    QCOMPARE(control<QLabel>("Label8")->text(), QStringLiteral("Código"));
}

void tst_clientes::unknownSearchFieldLeavesList()
{
    seedSearchable();
    open();
    clickRow(grid(), 2);
    const QList<QStringList> before = gridTexts(grid());

    retype(combo("Combo1")->lineEdit(), QStringLiteral("Nombre"));
    db_->addCliente(QStringLiteral("Nuevo, Nadie"));
    type(box("buscar1"), QStringLiteral("N"));

    QCOMPARE(gridTexts(grid()), before);
    QVERIFY(boxes_->calls().isEmpty());
    // The refresh still returns to entering a new customer.
    QCOMPARE(entryFields(), QStringList(3));
    QVERIFY(Module1::id_seleccionado().isEmpty());

    QVERIFY(chooseFromList(combo("Combo1"), QStringLiteral("Apellido")));
    QCOMPARE(columnTexts(grid(), 1), QStringList{QStringLiteral("Nuevo, Nadie")});
}

void tst_clientes::clickFillsFields()
{
    seedSearchable();
    open();
    clickRow(grid(), 7, 2);

    QCOMPARE(entryFields(), (texts({"101", "O'Brien, Sean", "5'5"})));
    QCOMPARE(combo("cargobox")->currentText(), QStringLiteral("Pa\\dres"));
    QCOMPARE(Module1::id_seleccionado(), QStringLiteral("101"));
}

void tst_clientes::refreshClearsFields()
{
    seedSearchable();
    open();
    clickRow(grid(), 2);
    QCOMPARE(box("apellido")->text(), QStringLiteral("Gómez, Luis"));

    type(box("buscar1"), QStringLiteral("1"));

    QCOMPARE(entryFields(), QStringList(3));
    QVERIFY(Module1::id_seleccionado().isEmpty());
    QCOMPARE(combo("cargobox")->currentText(), QStringLiteral("Celadores"));
    QCOMPARE(grid()->Row(), 0);
}

void tst_clientes::insert_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("telefono");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("groupFromList");
    QTest::addColumn<int>("namesakes");

    QTest::newRow("plain") << "Sosa, Pedro" << "4455" << "Alumnos" << true << 1;
    QTest::newRow("empty phone, default group") << "Vera, Lía" << "" << "Docentes" << false << 1;
    QTest::newRow("quotes") << "D'Angelo, 'Tito'" << "44'55" << "Hijos de" << true << 1;
    QTest::newRow("backslashes") << "Ruiz\\Diaz, Ema" << "4\\55\\" << "Otro\\s" << false << 1;
    QTest::newRow("quote and backslash") << "O\\'Hara" << "\\'" << "Ex'\\alumnos" << false << 1;
    QTest::newRow("typed group not in list") << "Luna, Sol" << "1" << "Padres" << false << 1;
    QTest::newRow("name already listed") << "Anterior, Uno" << "1" << "Otros" << true << 2;
}

void tst_clientes::insert()
{
    QFETCH(QString, nombre);
    QFETCH(QString, telefono);
    QFETCH(QString, group);
    QFETCH(bool, groupFromList);
    QFETCH(int, namesakes);

    db_->addCliente(QStringLiteral("Anterior, Uno"), QStringLiteral("1"), QStringLiteral("Otros"));
    open();
    type(box("apellido"), nombre);
    type(box("telefono"), telefono);
    if (groupFromList) {
        QVERIFY(chooseFromList(combo("cargobox"), group));
    } else if (group != combo("cargobox")->currentText()) {
        retype(combo("cargobox")->lineEdit(), group);
    }
    press("Command2");

    QCOMPARE(db_->rows(QStringLiteral("SELECT nombre, telefono, CAST(saldo AS CHAR), CAST(credito AS CHAR), cargo FROM clientes ORDER BY id")),
             (QList<QStringList>{texts({"Anterior, Uno", "1", "0.00", "0.00", "Otros"}),
                                 {nombre, telefono, u"0.00"_s, u"0.00"_s, group}}));
    QCOMPARE(grid()->Rows(), 2);
    QCOMPARE(entryFields(), QStringList(3));
    QCOMPARE(combo("cargobox")->currentText(), group);

    // Found again by what was typed.
    QVERIFY(chooseFromList(combo("Combo1"), QStringLiteral("Apellido")));
    type(box("buscar1"), nombre);
    QCOMPARE(columnTexts(grid(), 1), QStringList(namesakes, nombre));
    QVERIFY(boxes_->calls().isEmpty());
}

void tst_clientes::emptyNameSavesNothing()
{
    db_->addCliente(QStringLiteral("Uno"));
    open();
    type(box("telefono"), QStringLiteral("4455"));
    press("Command2");

    QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM clientes")), QStringLiteral("1"));
    QCOMPARE(box("telefono")->text(), QStringLiteral("4455"));
    QVERIFY(boxes_->calls().isEmpty());
}

void tst_clientes::update_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("telefono");

    QTest::newRow("plain") << "Gómez, Luis Alberto" << "4999";
    QTest::newRow("quote and backslash") << "O'Gómez \\ Luis" << "4'9\\";
}

void tst_clientes::update()
{
    QFETCH(QString, nombre);
    QFETCH(QString, telefono);

    const int first = db_->addCliente(QStringLiteral("Acosta, Ana"), QStringLiteral("1"), QStringLiteral("Otros"));
    const int second = db_->addCliente(QStringLiteral("Gómez, Luis"), QStringLiteral("2"), QStringLiteral("Celadores"));
    open();
    clickRow(grid(), 1);
    retype(box("apellido"), nombre);
    retype(box("telefono"), telefono);
    press("Command2");

    QCOMPARE(db_->rows(QStringLiteral("SELECT id, nombre, telefono, cargo FROM clientes ORDER BY id")),
             (QList<QStringList>{{QString::number(first), u"Acosta, Ana"_s, u"1"_s, u"Otros"_s},
                                 {QString::number(second), nombre, telefono, u"Celadores"_s}}));
    QCOMPARE(grid()->TextMatrix(1, 1), nombre);
    QCOMPARE(entryFields(), QStringList(3));
    QVERIFY(Module1::id_seleccionado().isEmpty());
}

void tst_clientes::saveAfterClearingFieldsChangesNothing()
{
    db_->addCliente(QStringLiteral("Acosta, Ana"), QStringLiteral("1"), QStringLiteral("Otros"));
    db_->addCliente(QStringLiteral("Gómez, Luis"), QStringLiteral("2"), QStringLiteral("Celadores"));
    const QList<QStringList> before = db_->rows(QStringLiteral("SELECT * FROM clientes ORDER BY id"));
    open();
    clickRow(grid(), 1);
    press("Command4");
    QCOMPARE(entryFields(), QStringList(3));
    QCOMPARE(Module1::id_seleccionado(), grid()->TextMatrix(1, 0));

    type(box("apellido"), QStringLiteral("Nuevo, Cliente"));
    press("Command2");

    QCOMPARE(db_->rows(QStringLiteral("SELECT * FROM clientes ORDER BY id")), before);
    QCOMPARE(entryFields(), QStringList(3));
    QVERIFY(Module1::id_seleccionado().isEmpty());
    QVERIFY(boxes_->calls().isEmpty());

    // Back to entering a new customer.
    type(box("apellido"), QStringLiteral("Nuevo, Cliente"));
    press("Command2");
    QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM clientes")), QStringLiteral("3"));
}

void tst_clientes::groupBoxKeepsItsText()
{
    db_->addCliente(QStringLiteral("Acosta, Ana"), QStringLiteral("1"), QStringLiteral("Hijos de"));
    open();
    clickRow(grid(), 0);
    press("Command4");
    QCOMPARE(combo("cargobox")->currentText(), QStringLiteral("Hijos de"));
    type(box("buscar1"), QStringLiteral("A"));
    QCOMPARE(combo("cargobox")->currentText(), QStringLiteral("Hijos de"));

    type(box("apellido"), QStringLiteral("Acosta, Bruno"));
    press("Command2");

    QCOMPARE(db_->value(QStringLiteral("SELECT cargo FROM clientes WHERE nombre = 'Acosta, Bruno'")),
             QStringLiteral("Hijos de"));
    QCOMPARE(combo("cargobox")->currentText(), QStringLiteral("Hijos de"));
}

void tst_clientes::remove_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("remaining");

    QTest::newRow("yes") << int(MsgBox::Yes) << texts({"Acosta, Ana", "Luna, Sol"});
    QTest::newRow("no") << int(MsgBox::No) << texts({"Acosta, Ana", "Gómez, Luis", "Luna, Sol"});
}

void tst_clientes::remove()
{
    QFETCH(int, answer);
    QFETCH(QStringList, remaining);

    db_->addCliente(QStringLiteral("Acosta, Ana"));
    const int gomez = db_->addCliente(QStringLiteral("Gómez, Luis"));
    db_->addCliente(QStringLiteral("Luna, Sol"));
    const int article = db_->addArticulo(QStringLiteral("77"), QStringLiteral("Alfajor"), QStringLiteral("1.50"));
    db_->addLinea(gomez, article, QStringLiteral("2026-03-02"), QStringLiteral("1"));
    open();
    clickRow(grid(), 1);
    boxes_->answerNext(answer);
    press("Command3");

    QCOMPARE(boxes_->calls().size(), 1);
    QCOMPARE(boxes_->calls().first().text, QStringLiteral("Desea borrar al Cliente?"));
    QCOMPARE(boxes_->calls().first().style, int(MsgBox::YesNo));
    QCOMPARE(boxes_->calls().first().title, QStringLiteral("Ayuda"));
    QCOMPARE(columnTexts(grid(), 1), remaining);
    QStringList stored;
    for (const QStringList& row : db_->rows(QStringLiteral("SELECT nombre FROM clientes ORDER BY id")))
        stored << row.first();
    QCOMPARE(stored, remaining);
    // The customer's lines stay.
    QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM clientesxarticulos")), QStringLiteral("1"));
    QCOMPARE(entryFields(), QStringList(3));
    QVERIFY(Module1::id_seleccionado().isEmpty());
}

void tst_clientes::deleteActsOnCurrentRow()
{
    db_->addCliente(QStringLiteral("Acosta, Ana"));
    db_->addCliente(QStringLiteral("Gómez, Luis"));
    db_->addCliente(QStringLiteral("Luna, Sol"));
    open();
    clickRow(grid(), 0);
    // The arrow key moves the current row without filling the fields.
    QTest::keyClick(grid(), Qt::Key_Down);
    QTest::keyClick(grid(), Qt::Key_Down);
    QCOMPARE(box("apellido")->text(), QStringLiteral("Acosta, Ana"));
    press("Command3");

    QCOMPARE(columnTexts(grid(), 1), (texts({"Acosta, Ana", "Gómez, Luis"})));
}

void tst_clientes::emptyListDoesNothing()
{
    open();
    QCOMPARE(grid()->Rows(), 0);
    Module1::id_seleccionado() = QStringLiteral("7");
    box("apellido")->setText(QStringLiteral("Escrito"));

    clickEmptyArea(grid());
    QCOMPARE(box("apellido")->text(), QStringLiteral("Escrito"));
    press("Command3");

    QVERIFY(boxes_->calls().isEmpty());
    QCOMPARE(Module1::id_seleccionado(), QStringLiteral("7"));
    QCOMPARE(box("apellido")->text(), QStringLiteral("Escrito"));
}

void tst_clientes::failingStatementIsReported()
{
    db_->addCliente(QStringLiteral("Acosta, Ana"));
    open();
    const QList<QStringList> before = gridTexts(grid());
    db_->exec(QStringLiteral("RENAME TABLE clientes TO clientes_fuera"));

    type(box("buscar1"), QStringLiteral("A"));
    QCOMPARE(boxes_->calls().size(), 1);
    QCOMPARE(boxes_->calls().first().title, QStringLiteral("Tarquel"));
    QCOMPARE(boxes_->calls().first().style, int(MsgBox::Critical));
    QVERIFY2(boxes_->calls().first().text.contains(QStringLiteral("1146")), qPrintable(boxes_->calls().first().text));
    QCOMPARE(gridTexts(grid()), before);

    type(box("apellido"), QStringLiteral("Nuevo"));
    press("Command2");
    QCOMPARE(boxes_->calls().size(), 2);
    QVERIFY(screen_->isVisible());

    // The program goes on once the table is back.
    db_->exec(QStringLiteral("RENAME TABLE clientes_fuera TO clientes"));
    retype(box("buscar1"), QString());
    type(box("apellido"), QStringLiteral("Nuevo"));
    press("Command2");
    QCOMPARE(boxes_->calls().size(), 2);
    QCOMPARE(columnTexts(grid(), 1), texts({"Acosta, Ana", "Nuevo"}));
    QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE nombre = 'Nuevo'")), QStringLiteral("1"));
}

void tst_clientes::backLeavesChoice()
{
    db_->addCliente(QStringLiteral("Acosta, Ana"));
    open();
    clickRow(grid(), 0);
    press("Command1");

    QVERIFY(!screen_->isVisible());
    QCOMPARE(screen_->result(), int(QDialog::Accepted));
    QCOMPARE(Module1::id_seleccionado(), grid()->TextMatrix(0, 0));
    QVERIFY(!screen_->takeNext());
}

QTEST_MAIN(tst_clientes)
#include "tst_clientes.moc"

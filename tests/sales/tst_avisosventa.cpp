// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/ventas.h"
#include "store/salesaver.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/reasonanswer.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "toolkit/beep.h"

#include <QLabel>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace ScreenDriver;

// What the sale does with what the school keeps of a pupil: the notices and allergens stand on
// the screen, an article with one of the pupil's allergens is refused unless someone signs for
// it, and a sale past the debt limit is stored only with a reason; the journal keeps the reasons.
class tst_avisosventa : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void noticesStandOnTheScreen_data();
    void noticesStandOnTheScreen();
    void allergenRefusesTheLine_data();
    void allergenRefusesTheLine();
    void signedAllergenIsKeptInTheJournal();
    void articleWithoutTheAllergensIsSoldAsUsual();
    void storeRefusesAnAllergenWithoutAReason();
    void limitIsSaidBeforeTheSaleIsStored_data();
    void limitIsSaidBeforeTheSaleIsStored();
    void storeRefusesALimitPassedWithoutAReason();

private:
    void setDetails(const QString& avisos, const QString& alergenos, const QVariant& limite);
    std::unique_ptr<ventas> openSale();
    // Counts the rows of the named table by pasting the name into the query, so it is fit only for
    // the fixed table names these tests pass.
    int count(const QString& table) { return db_->value(u"SELECT COUNT(*) FROM "_s + table).toInt(); }

    // A fresh database for each test function, made in init and dropped in cleanup, so rows one
    // test writes never reach the next.
    std::unique_ptr<TestDatabase> db_;
    // Ids the database gave the pupil and the three articles; the tests compare stored ids against
    // them as strings.
    int lucia_ = 0;
    int pan_ = 0;
    int yogur_ = 0;
    int jugo_ = 0;
};

void tst_avisosventa::init()
{
    db_ = std::make_unique<TestDatabase>();
    lucia_ = db_->addCliente(u"Martín, Lucía"_s, u"4770001"_s, u"Alumnos"_s);
    pan_ = db_->addArticulo(u"100"_s, u"Pan de molde"_s, u"2.50"_s);
    yogur_ = db_->addArticulo(u"200"_s, u"Yogur"_s, u"1.00"_s);
    jugo_ = db_->addArticulo(u"300"_s, u"Jugo de naranja"_s, u"1.50"_s);
    // Allergens per article are comma-separated names: the bread has two, the yogurt one, and the
    // juice an empty list, so the juice can match no pupil's allergens.
    db_->exec(u"INSERT INTO articulosalergenos VALUES (?,'gluten,soja'),(?,'leche'),(?,'')"_s, {pan_, yogur_, jugo_});
}

void tst_avisosventa::cleanup()
{
    db_.reset();
}

void tst_avisosventa::setDetails(const QString& avisos, const QString& alergenos, const QVariant& limite)
{
    // The second column is a fixed course; the limit goes in as a QVariant, and a null one is the
    // no-limit case that the limit data below relies on.
    db_->exec(u"INSERT INTO clientesdetalles VALUES (?,'2º A',?,?,?)"_s, {lucia_, avisos, alergenos, limite});
}

std::unique_ptr<ventas> tst_avisosventa::openSale()
{
    // The sale screen receives the pupil as an id string and a display name, the same pair the
    // picker hands over.
    auto screen = std::make_unique<ventas>(Customer{QString::number(lucia_), u"Martín, Lucía"_s});
    if (!showActive(*screen))
        qFatal("the sale screen did not show");
    return screen;
}

void tst_avisosventa::noticesStandOnTheScreen_data()
{
    QTest::addColumn<QString>("avisos");
    QTest::addColumn<QString>("alergenos");
    QTest::addColumn<QString>("shown");

    // Allergen names are stored as lowercase keys and shown capitalised, accented and expanded;
    // notices come first and the allergen line follows after a newline; an unknown key such as
    // kiwi is dropped rather than shown.
    QTest::newRow("nothing to say") << QString() << QString() << QString();
    QTest::newRow("notices") << u"No puede tomar lácteos"_s << QString() << u"No puede tomar lácteos"_s;
    QTest::newRow("allergens") << QString() << u"gluten,frutoscascara"_s << u"Alérgenos: Gluten, Frutos de cáscara"_s;
    QTest::newRow("both") << u"celíaca"_s << u"gluten"_s << u"celíaca\nAlérgenos: Gluten"_s;
    QTest::newRow("a name no longer on the list") << QString() << u"kiwi,sesamo"_s << u"Alérgenos: Sésamo"_s;
}

void tst_avisosventa::noticesStandOnTheScreen()
{
    QFETCH(QString, avisos);
    QFETCH(QString, alergenos);
    QFETCH(QString, shown);
    setDetails(avisos, alergenos, QVariant());
    MessageRecorder boxes;
    auto screen = openSale();
    auto* label = control<QLabel>(screen.get(), u"avisos"_s);

    // With nothing to say the label is hidden rather than shown empty.
    QCOMPARE(label->isVisible(), !shown.isEmpty());
    QCOMPARE(label->text(), shown);
    if (!shown.isEmpty()) {
        // Red, bold and large: read from a step away.
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(label->font().bold());
        QVERIFY(label->font().pointSizeF() >= 14);
        // Every line of it fits the label.
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
    }
    // Opening the screen with notices or allergens raises no message box; they stand only in the
    // label.
    QVERIFY(boxes.calls().isEmpty());
}

void tst_avisosventa::allergenRefusesTheLine_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<std::optional<QString>>("reason");
    QTest::addColumn<bool>("added");

    // A line is added only when the refusal is answered Yes and a non-blank reason follows; an
    // empty optional is the reason prompt cancelled, and a reason of spaces counts as none.
    QTest::newRow("not confirmed") << false << std::optional<QString>(u"no importa"_s) << false;
    QTest::newRow("confirmed, reason cancelled") << true << std::optional<QString>() << false;
    QTest::newRow("confirmed, blank reason") << true << std::optional<QString>(u"   "_s) << false;
    QTest::newRow("confirmed with a reason") << true << std::optional<QString>(u"Lo autorizó la madre"_s) << true;
}

void tst_avisosventa::allergenRefusesTheLine()
{
    QFETCH(bool, confirmed);
    QFETCH(std::optional<QString>, reason);
    QFETCH(bool, added);
    setDetails(u"celíaca"_s, u"gluten,leche"_s, QVariant());
    MessageRecorder boxes;
    ReasonAnswer reasons(reason);
    auto screen = openSale();
    auto* text1 = control<QLineEdit>(screen.get(), u"Text1"_s);
    auto* grid = control<FlexGrid>(screen.get(), u"Grid1"_s);

    // Beeps are counted from here, so only the beep of this one scan is measured.
    const int beeps = Beep::count();
    // The answer is queued before the scan, because the question is asked while the scanned code
    // is handled.
    boxes.answerNext(confirmed ? MsgBox::Yes : MsgBox::No);
    scan(text1, u"100"_s);

    QCOMPARE(Beep::count() - beeps, 1);
    QVERIFY(!boxes.calls().isEmpty());
    const MsgBoxCall refusal = boxes.calls().first();
    // The message names the article and the allergen it has of the pupil's, not the others.
    QVERIFY2(refusal.text.contains(u"Pan de molde contiene Gluten"_s), qPrintable(refusal.text));
    QVERIFY(!refusal.text.contains(u"Soja"_s));
    QVERIFY(refusal.text.contains(u"no se agregó"_s));
    // No is the answer Enter gives: a scanner's Enter never signs for it.
    QCOMPARE(refusal.style, MsgBox::YesNo | MsgBox::DefaultNo);
    // The reason is asked for only after Yes; answering No ends the matter without a prompt.
    QCOMPARE(reasons.prompts().size(), confirmed ? 1 : 0);
    QCOMPARE(grid->Rows(), added ? 1 : 0);
    // The total box reads 2.5 for the one loaf at 2.50, and 0 when the line was refused.
    QCOMPARE(control<QLineEdit>(screen.get(), u"Text2"_s)->text(), added ? u"2.5"_s : u"0"_s);
    // The code box is emptied whether the line went in or not, ready for the next scan.
    QCOMPARE(text1->text(), QString());

    // Once signed for, the article scanned again is not asked about again; refused, it is.
    boxes.clear();
    // A refused article asks again on the next scan, so a second answer must be queued; a signed
    // one does not ask.
    if (!added)
        boxes.answerNext(MsgBox::No);
    scan(text1, u"100"_s);
    QCOMPARE(grid->Rows(), added ? 2 : 0);
    QCOMPARE(boxes.calls().size(), added ? 0 : 1);
}

void tst_avisosventa::signedAllergenIsKeptInTheJournal()
{
    setDetails(QString(), u"leche"_s, QVariant());
    MessageRecorder boxes;
    // The surrounding spaces are trimmed before the reason is stored, as the expected rows below
    // show.
    ReasonAnswer reasons(u"  Nota firmada por el padre  "_s);
    auto screen = openSale();
    auto* text1 = control<QLineEdit>(screen.get(), u"Text1"_s);
    // The juice's empty allergen list matches nothing, so only the yogurt scanned next asks for a
    // reason.
    scan(text1, u"300"_s);
    scan(text1, u"200"_s);
    press(screen.get(), u"Command2"_s);

    // Both lines are stored in the order they were scanned, the signed one included.
    QCOMPARE(db_->rows(u"SELECT id_articulo FROM clientesxarticulos ORDER BY id"_s),
             (QList<QStringList>{{QString::number(jugo_)}, {QString::number(yogur_)}}));
    QCOMPARE(db_->rows(u"SELECT diariomotivos.tipo,id_articulo,detalle,diariomotivos.motivo FROM diariomotivos "
                       "JOIN diario ON diario.id=diariomotivos.id_diario WHERE diario.tipo='venta' AND diario.id_cliente=?"_s,
                       {lucia_}),
             (QList<QStringList>{{u"alergeno"_s, QString::number(yogur_), u"Yogur contiene Leche"_s,
                                  u"Nota firmada por el padre"_s}}));
    // The journal entry's own reason joins the detail and the reason with a colon and a space.
    QCOMPARE(db_->value(u"SELECT motivo FROM diario WHERE tipo='venta'"_s),
             u"Yogur contiene Leche: Nota firmada por el padre"_s);
}

void tst_avisosventa::articleWithoutTheAllergensIsSoldAsUsual()
{
    // Allergic to nuts only: neither bread (gluten, soy) nor juice asks anything, and a removed
    // signed line takes its reason with it.
    setDetails(QString(), u"frutoscascara,leche"_s, QVariant());
    MessageRecorder boxes;
    ReasonAnswer reasons(u"probado"_s);
    auto screen = openSale();
    auto* text1 = control<QLineEdit>(screen.get(), u"Text1"_s);
    const int beeps = Beep::count();
    scan(text1, u"100"_s);
    scan(text1, u"300"_s);
    QCOMPARE(Beep::count(), beeps);
    QVERIFY(boxes.calls().isEmpty());

    scan(text1, u"200"_s);
    // Three rows prove the yogurt went in under the reason given to the recorder.
    QCOMPARE(control<FlexGrid>(screen.get(), u"Grid1"_s)->Rows(), 3);
    // Removing a line here leaves two stored and no reason kept, so the yogurt's line was the one
    // removed and its reason went with it.
    press(screen.get(), u"Command3"_s);
    boxes.clear();
    press(screen.get(), u"Command2"_s);
    QCOMPARE(db_->value(u"SELECT COUNT(*) FROM clientesxarticulos"_s), u"2"_s);
    QCOMPARE(count(u"diariomotivos"_s), 0);
    QCOMPARE(db_->value(u"SELECT motivo FROM diario WHERE tipo='venta'"_s), QString());
}

void tst_avisosventa::storeRefusesAnAllergenWithoutAReason()
{
    setDetails(QString(), u"soja"_s, QVariant());
    // One juice and two loaves; the only reason given is for the yogurt, which is not in the sale,
    // so it covers nothing here.
    const QList<SaleLine> lines{{QString::number(jugo_), u"1"_s}, {QString::number(pan_), u"2"_s}};
    const QList<MotivoVenta> otherArticle{{MotivoVenta::Tipo::Alergeno, QString::number(yogur_), u"x"_s, u"y"_s}};
    try {
        // The saver is called directly, without a screen, so its own check is what refuses the
        // sale.
        SaleSaver::save(QString::number(lucia_), lines, QDate(2026, 3, 2), Operacion::nuevaClave(), otherArticle);
        QFAIL("a sale with the pupil's allergen was stored without a reason");
    } catch (const SaleSaver::SinMotivo& sinMotivo) {
        QCOMPARE(sinMotivo.idArticulo, QString::number(pan_));
        // The pupil's only allergen is soy, so the reported set is the single allergen the bread
        // and the pupil share; the bread's gluten is left out.
        QCOMPARE(sinMotivo.alergenos, Alergenos::bit(5));
        QVERIFY(!sinMotivo.exceso);
    }
    // The refusal comes before anything is written: no sale lines and no journal entry.
    QCOMPARE(count(u"clientesxarticulos"_s), 0);
    QCOMPARE(count(u"diario"_s), 0);

    // With the reason for it, the same sale is stored.
    const QList<MotivoVenta> signedFor{{MotivoVenta::Tipo::Alergeno, QString::number(pan_), u"Pan contiene Soja"_s,
                                        u"Lo pidió la tutora"_s}};
    // The reason is matched to the bread by its article id, and with it the same two lines are
    // stored.
    SaleSaver::save(QString::number(lucia_), lines, QDate(2026, 3, 2), Operacion::nuevaClave(), signedFor);
    QCOMPARE(count(u"clientesxarticulos"_s), 2);
    QCOMPARE(db_->value(u"SELECT motivo FROM diariomotivos"_s), u"Lo pidió la tutora"_s);
}

void tst_avisosventa::limitIsSaidBeforeTheSaleIsStored_data()
{
    QTest::addColumn<QVariant>("limite");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("answer");
    QTest::addColumn<std::optional<QString>>("reason");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("stored");

    // She owes 6.5 already: two loaves and a juice unpaid (a juice paid counts for nothing).
    const QVariant ten(u"10.00"_s);
    // The pupil's debt comes from the rows added in the test: two loaves at 2.50 make 5, one
    // unpaid juice adds 1.50, giving 6.5, while the paid juice adds nothing; two loaves scanned
    // now make a sale of 5.
    const QString past = u"Debe ahora: $ 6.5\nEsta venta: $ 5\nLímite: $ 10"_s;
    QTest::newRow("no limit") << QVariant() << QStringList{u"100"_s, u"100"_s} << 0 << std::optional<QString>()
                              << QString() << true;
    // 6.5 owed plus a loaf at 2.50 and a yogurt at 1.00 gives exactly 10, which equals the limit
    // and so raises no question.
    QTest::newRow("up to the limit exactly")
        << ten << QStringList{u"100"_s, u"200"_s} << 0 << std::optional<QString>() << QString() << true;
    // 6.5 plus 5 is 11.5, past the limit of 10.
    QTest::newRow("past it, not confirmed")
        << ten << QStringList{u"100"_s, u"100"_s} << int(MsgBox::No) << std::optional<QString>(u"x"_s) << past << false;
    QTest::newRow("past it, no reason")
        << ten << QStringList{u"100"_s, u"100"_s} << int(MsgBox::Yes) << std::optional<QString>(u""_s) << past << false;
    QTest::newRow("past it, reason cancelled")
        << ten << QStringList{u"100"_s, u"100"_s} << int(MsgBox::Yes) << std::optional<QString>() << past << false;
    QTest::newRow("past it, with a reason") << ten << QStringList{u"100"_s, u"100"_s} << int(MsgBox::Yes)
                                            << std::optional<QString>(u"Paga el viernes"_s) << past << true;
    // A limit of zero is still a limit, unlike a null one: 6.5 owed plus a juice at 1.5 passes 0,
    // so even a small sale asks for a reason.
    QTest::newRow("a limit of nothing") << QVariant(u"0"_s) << QStringList{u"300"_s} << int(MsgBox::Yes)
                                        << std::optional<QString>(u"Excursión"_s)
                                        << u"Debe ahora: $ 6.5\nEsta venta: $ 1.5\nLímite: $ 0"_s << true;
}

void tst_avisosventa::limitIsSaidBeforeTheSaleIsStored()
{
    QFETCH(QVariant, limite);
    QFETCH(QStringList, codes);
    QFETCH(int, answer);
    QFETCH(std::optional<QString>, reason);
    QFETCH(QString, warning);
    QFETCH(bool, stored);
    setDetails(QString(), QString(), limite);
    db_->addLinea(lucia_, pan_, u"2026-03-01"_s, u"2"_s);
    db_->addLinea(lucia_, jugo_, u"2026-03-01"_s, u"1"_s);
    // The fifth argument is a payment date; this juice is paid and adds nothing to the debt.
    db_->addLinea(lucia_, jugo_, u"2026-03-01"_s, u"1"_s, u"2026-03-01"_s);
    MessageRecorder boxes;
    ReasonAnswer reasons(reason);
    auto screen = openSale();
    auto* text1 = control<QLineEdit>(screen.get(), u"Text1"_s);
    for (const QString& code : std::as_const(codes))
        scan(text1, code);
    // An answer of 0 marks the cases in which no warning box is expected, so nothing is queued.
    if (answer != 0)
        boxes.answerNext(answer);
    press(screen.get(), u"Command2"_s);

    // The three lines added above, which are stored before the sale.
    const int before = 3;
    QCOMPARE(count(u"clientesxarticulos"_s), before + (stored ? int(codes.size()) : 0));
    if (warning.isEmpty()) {
        // Only the two date boxes.
        QCOMPARE(boxes.calls().size(), 2);
        QVERIFY(reasons.prompts().isEmpty());
    } else {
        // Said first, before the date boxes and before anything is stored.
        const MsgBoxCall said = boxes.calls().first();
        QVERIFY2(said.text.contains(warning), qPrintable(said.text));
        QVERIFY(said.text.contains(u"Martín, Lucía"_s));
        QCOMPARE(said.style, MsgBox::YesNo | MsgBox::DefaultNo);
    }
    if (!stored) {
        // The sale stays on the screen, to be mended or saved again.
        QVERIFY(screen->isVisible());
        QCOMPARE(control<FlexGrid>(screen.get(), u"Grid1"_s)->Rows(), int(codes.size()));
        QCOMPARE(count(u"diario"_s), 0);
        return;
    }
    const QList<QStringList> reasonsKept = db_->rows(u"SELECT tipo,id_articulo,detalle,motivo FROM diariomotivos"_s);
    if (warning.isEmpty()) {
        QVERIFY(reasonsKept.isEmpty());
    } else {
        // The stored detail is the warning put on one line: "Debe $ 6.5, esta venta $ 5, límite $
        // 10" for the cases past 10.
        QString detalle = warning;
        detalle.replace(u"Debe ahora: $ "_s, u"Debe $ "_s).replace(u"\nEsta venta: $ "_s, u", esta venta $ "_s)
            .replace(u"\nLímite: $ "_s, u", límite $ "_s);
        // A limit reason belongs to no article, so its article column is empty.
        QCOMPARE(reasonsKept, (QList<QStringList>{{u"limite"_s, QString(), detalle, *reason}}));
    }
}

void tst_avisosventa::storeRefusesALimitPassedWithoutAReason()
{
    // Limit 3 with an unpaid juice already owed, a debt of 1.5.
    setDetails(QString(), QString(), u"3"_s);
    db_->addLinea(lucia_, jugo_, u"2026-03-01"_s, u"1"_s);
    // Half a loaf at 2.50 is 1.25, plus a yogurt at 1.00 gives a sale of 2.25; with the 1.5
    // already owed the total is 3.75, past the limit of 3.
    const QList<SaleLine> lines{{QString::number(pan_), u"0.5"_s}, {QString::number(yogur_), u"1"_s}};
    try {
        // No reasons are passed at all, so the saver must refuse.
        SaleSaver::save(QString::number(lucia_), lines, QDate(2026, 3, 2));
        QFAIL("a sale past the limit was stored without a reason");
    } catch (const SaleSaver::SinMotivo& sinMotivo) {
        QVERIFY(sinMotivo.exceso);
        QCOMPARE(sinMotivo.exceso->deuda.text(), u"1.5"_s);
        QCOMPARE(sinMotivo.exceso->venta.text(), u"2.25"_s);
        QCOMPARE(sinMotivo.exceso->limite.text(), u"3"_s);
    }
    // Only the line that stood before the call remains, and no journal entry was written.
    QCOMPARE(count(u"clientesxarticulos"_s), 1);
    QCOMPARE(count(u"diario"_s), 0);
}

QTEST_MAIN(tst_avisosventa)
#include "tst_avisosventa.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/ventas.h"

#include "core/datetext.h"
#include "core/moneysum.h"
#include "sales/articlechoice.h"
#include "db/operacionespendientes.h"
#include "sales/articlelookup.h"
#include "sales/quantitytext.h"
#include "store/salechecks.h"
#include "store/salesaver.h"
#include "toolkit/amountbox.h"
#include "toolkit/beep.h"
#include "toolkit/errorreport.h"
#include "toolkit/flexgrid.h"
#include "toolkit/gridheadings.h"
#include "toolkit/fittedlabel.h"
#include "toolkit/inputbox.h"
#include "toolkit/fonts.h"
#include "toolkit/msgbox.h"
#include "toolkit/navigator.h"
#include "toolkit/typedtext.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Codes passed to Text1_KeyPress. eventFilter maps Qt's Enter and Return keys to enterKey, and a
// typed space to spaceKey.
constexpr int enterKey = 13;
constexpr int spaceKey = 32;

const FormLayout saleLayout{12000, 9000, QPoint(0, 0), QStringLiteral(":/pictures/ventas.jpg"), false};

// The system palette's highlighted-text colour, shared by the customer's name, the quantity note
// and the total caption.
QColor highlightText()
{
    return QPalette().color(QPalette::HighlightedText);
}

// Changes one role on a copy of the widget's palette and applies the copy, so the widget's other
// roles stay as they were.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette colours = widget->palette();
    colours.setColor(role, colour);
    widget->setPalette(colours);
}

} // namespace

// The order matters. The controls must exist before handlers are connected and before the name and
// id are shown. Form_Load empties the grid and resets the quantity. showNotices reads the
// customer's details into detalles_, which allergenLineTaken and limitSigned rely on for every
// later scan and save.
ventas::ventas(const Customer& customer, QWidget* over)
    : Form(saleLayout, over), customer_(customer)
{
    setWindowTitle(QStringLiteral("Form1"));
    setFont(Fonts::msSansSerif(18));
    maximiseCentred();

    buildControls();
    connectHandlers();
    FittedLabel::setText(Label1_, customer_.nombre);
    id_->setText(customer_.id);
    Form_Load();
    showNotices();
}

void ventas::buildControls()
{
    const QFont headings = Fonts::verdana(12);

    Label1_ = addLabel(QStringLiteral("Label1"), QStringLiteral("Aca Trae el Nombre del Cliente"), 240, 360, 9135, 735,
                       Fonts::verdana(20.25, true), Qt::AlignLeft | Qt::AlignTop, highlightText());
    addLabel(QStringLiteral("Label2"), QStringLiteral("Código Barras"), 240, 1200, 1710, 270, headings);
    addLabel(QStringLiteral("Label4"), QStringLiteral("Detalle Artículo"), 2400, 1200, 1905, 270, headings);
    addLabel(QStringLiteral("Label3"), QStringLiteral("Cant."), 8520, 1200, 660, 270, headings);
    addLabel(QStringLiteral("Label5"), QStringLiteral("Px Un"), 9480, 1200, 705, 270, headings);
    addLabel(QStringLiteral("Label6"), QStringLiteral("Total"), 10560, 1200, 630, 270, headings);

    // Six columns, in the order ArticleLookup writes a line: id, code, name, quantity, unit price,
    // amount.
    Grid1_ = new FlexGrid(6, this);
    place(Grid1_, QStringLiteral("Grid1"), 240, 1440, 11175, 5295);
    Grid1_->setFont(Fonts::tahoma(14.25));
    Grid1_->verticalHeader()->setDefaultSectionSize(Grid1_->fontMetrics().height() + 4);
    Grid1_->setBackColorSel(QColor(255, 0, 0));
    QList<QWidget*> headingLabels;
    // The labels go in the order of grid columns 1 to 5. The hidden id column has no heading.
    for (const char* name : {"Label2", "Label4", "Label3", "Label5", "Label6"})
        headingLabels << findChild<QLabel*>(QLatin1String(name));
    new GridHeadings(Grid1_, headingLabels);
    Grid1_->setForeColorSel(Qt::white);
    Grid1_->setGridColor(Qt::white);

    Text1_ = add<QLineEdit>(QStringLiteral("Text1"), 240, 6840, 3615, 435);
    Text1_->setFont(Fonts::tahoma(14.25));
    TypedText::guard(Text1_);

    error_ = addLabel(QStringLiteral("error"), QStringLiteral("Código Desconocido !!"), 240, 7320, 3975, 375,
                      Fonts::verdana(15.75, true), Qt::AlignLeft | Qt::AlignTop, QColor(255, 0, 0));
    // Shown only when a non-empty code finds no article. The next Enter hides it again before
    // looking up.
    error_->hide();
    // The quantity given for the next article, beside the box, until a scan takes it.
    cantidad_ = addLabel(QStringLiteral("cantidad"), QString(), 3960, 6900, 3600, 375, Fonts::verdana(12, true),
                         Qt::AlignLeft | Qt::AlignTop, highlightText());
    cantidad_->hide();

    addLabel(QStringLiteral("Label7"), QStringLiteral("Total $"), 7710, 6960, 1695, 525,
             Fonts::verdana(21.75, true), Qt::AlignRight | Qt::AlignTop, highlightText());

    auto* total = add<AmountBox>(QStringLiteral("Text2"), 9480, 6840, 1935, 690);
    total->setDesignFont(Fonts::verdana(26.25, true));
    Text2_ = total;
    setColour(Text2_, QPalette::Text, QColor(255, 0, 0));
    // Starts at 0.00. showTotal and the clearing paths overwrite it.
    Text2_->setText(QStringLiteral("0.00"));
    // The total is the sum of the lines and nothing else: it is never typed.
    Text2_->setReadOnly(true);

    Command4_ = addButton(QStringLiteral("Command4"), QStringLiteral("Borrar Lista Completa"), 240, 8040, 1695, 615, Fonts::tahoma(9.75));
    Command3_ = addButton(QStringLiteral("Command3"), QStringLiteral("Borrar Último Artículo"), 2160, 8040, 1695, 615, Fonts::tahoma(9.75));
    Command2_ = addButton(QStringLiteral("Command2"), QStringLiteral("Guardar Venta de Cliente"), 4080, 8040, 1695, 615, Fonts::tahoma(9.75));
    Command1_ = addButton(QStringLiteral("Command1"), QStringLiteral("Cancelar Venta "), 9720, 8040, 1695, 615, Fonts::tahoma(9.75));

    id_ = add<QLineEdit>(QStringLiteral("id"), 11520, 480, 375, 285);
    id_->setFont(Fonts::msSansSerif(8.25));
    id_->hide();
    // The customer's notices and allergens, large and red on white, to be read from a step away.
    avisos_ = addLabel(QStringLiteral("avisos"), QString(), 3960, 6840, 3660, 1080, Fonts::verdana(14.25, true),
                       Qt::AlignLeft | Qt::AlignVCenter, QColor(255, 0, 0));
    avisos_->setWordWrap(true);
    avisos_->setAttribute(Qt::WA_TranslucentBackground, false);
    avisos_->setAttribute(Qt::WA_NoSystemBackground, false);
    avisos_->setAutoFillBackground(true);
    setColour(avisos_, QPalette::Window, Qt::white);
    avisos_->setContentsMargins(6, 2, 6, 2);
    avisos_->hide();

    // The quantity for the next lookup, read by lookUpCode. It is "1" unless a number followed by
    // a space set it.
    cant_ = add<QLineEdit>(QStringLiteral("cant"), 11520, 840, 375, 555);
    cant_->setText(QStringLiteral("1"));
    cant_->hide();

    setTabOrderOf({Text1_, id_, Text2_, Grid1_, cant_, Command4_, Command3_, Command2_, Command1_});
    Text1_->setFocus();
}


void ventas::connectHandlers()
{
    // Keys are handled as they arrive, one by one, so that a scanner's burst of characters
    // and Enters is taken in exactly the order it was typed.
    Text1_->installEventFilter(this);
    Grid1_->installEventFilter(this);
    connect(Command3_, &QPushButton::clicked, this, &ventas::Command3_Click);
    connect(Command4_, &QPushButton::clicked, this, &ventas::Command4_Click);
    connect(Command1_, &QPushButton::clicked, this, &ventas::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &ventas::Command2_Click);
}

bool ventas::eventFilter(QObject* watched, QEvent* event)
{
    // Only Enter and printable unmodified keys are moved to the code box. Arrows and other
    // navigation keys still move the grid's current row, which borraultimo removes.
    if (watched == Grid1_ && event->type() == QEvent::KeyPress && isScanKey(*static_cast<QKeyEvent*>(event))) {
        // A code scanned or typed after a click on a line belongs to the code box, as if it had
        // been typed there: the grid keeps its lines and its current row.
        Text1_->setFocus();
        // The same event is passed on, so the code box receives exactly the key typed. Returning
        // true keeps the grid from handling it as well.
        QCoreApplication::sendEvent(Text1_, event);
        return true;
    }
    if (watched == Text1_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both keys are consumed here, so neither Enter nor the space ever lands in the code box's
        // text.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Text1_KeyPress(enterKey);
            return true;
        }
        if (key->text() == QStringLiteral(" ")) {
            Text1_KeyPress(spaceKey);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

// Enter counts whatever modifiers are held. Any other key counts only without Control, Alt or Meta
// and only when its text starts with a printable character, so shortcuts stay with the grid.
bool ventas::isScanKey(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return true;
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// Any code other than enterKey and spaceKey does nothing.
void ventas::Text1_KeyPress(int KeyAscii)
{
    if (KeyAscii == enterKey)
        lookUpCode();
    else if (KeyAscii == spaceKey)
        takeQuantity();
}

void ventas::lookUpCode()
{
    error_->hide();
    // The code is read before the guard, because the box is cleared inside it before any choice
    // dialog opens.
    const QString code = Text1_->text();
    ErrorReport::guard(
        [&] {
            // Every match is priced with the quantity now held in cant_. If the lookup throws, the
            // rest of the block is skipped, so the typed code and the quantity remain.
            QList<QStringList> lines = ArticleLookup::linesFor(code, cant_->text());
            Text1_->clear();
            // known is taken before the choice, so Esc in the choice adds no line but does not
            // show the unknown-code error.
            const bool known = !lines.isEmpty();
            // A code that several articles share (from an older install) charges one of them, the
            // one the operator picks; Esc charges none.
            if (lines.size() > 1) {
                // The index refers to lines, so exactly one line is kept, or none when the
                // operator presses Esc.
                const std::optional<int> chosen = ArticleChoice::ask(code, lines, this);
                lines = chosen ? QList<QStringList>{lines.at(*chosen)} : QList<QStringList>{};
            }
            // An Enter on an empty box adds nothing and raises no error. Only a non-empty code
            // with no match shows the red note and beeps.
            if (!code.isEmpty() && !known) {
                error_->show();
                Beep::sound();
            }
            for (const QStringList& line : lines) {
                // A line is skipped when its article holds one of the customer's allergens and the
                // operator declines or gives no reason.
                if (!allergenLineTaken(line))
                    continue;
                Grid1_->addRow(line);
                const int last = Grid1_->Rows() - 1;
                // The new last row becomes current, selected and top, so a following Borrar Último
                // Artículo removes this very line.
                Grid1_->setRow(last);
                Grid1_->setRowSel(last);
                Grid1_->setTopRow(last);
            }
            // The total is recomputed and the quantity returns to 1 after every Enter, even one
            // that added nothing: a quantity serves a single lookup.
            showTotal();
            setQuantity(QStringLiteral("1"));
            Text1_->clear();
            Text1_->setFocus();
        },
        this);
}

void ventas::takeQuantity()
{
    const QString quantity = Text1_->text();
    // A refused quantity is no quantity: the next article is taken once, not with a quantity
    // set before that the operator can no longer see.
    if (const std::optional<QString> read = QuantityText::read(quantity)) {
        // E.g. typing "2,5" then space sets cant_ to "2.5" and shows "Cantidad: 2.5" until the
        // next Enter.
        setQuantity(*read);
    } else {
        setQuantity(QStringLiteral("1"));
        showQuantityNote(QuantityText::refusal(quantity), QColor(255, 0, 0));
        Beep::sound();
    }
    Text1_->clear();
    Text1_->setFocus();
}

void ventas::setQuantity(const QString& quantity)
{
    cant_->setText(quantity);
    // The comparison is on text, so only exactly "1" hides the note; "1.0" keeps it shown.
    if (quantity == QStringLiteral("1"))
        cantidad_->hide();
    else
        showQuantityNote(QStringLiteral("Cantidad: ") + quantity, highlightText());
}

void ventas::showQuantityNote(const QString& text, const QColor& colour)
{
    cantidad_->setText(text);
    // The same label shows both the quantity and a refusal. The colour is set every time so that a
    // red refusal does not carry over into the next quantity.
    setColour(cantidad_, QPalette::WindowText, colour);
    cantidad_->show();
}

void ventas::borraultimo()
{
    // With one row or none, the grid is emptied and the total set to 0 directly. With more rows,
    // the current row is removed and the total added up again.
    if (Grid1_->Rows() == 0) {
        Grid1_->Clear();
        Text2_->setText(QStringLiteral("0"));
        Grid1_->setRows(0);
    } else if (Grid1_->Rows() == 1) {
        Grid1_->Clear();
        Grid1_->setRows(0);
        Text1_->clear();
        Text2_->setText(QStringLiteral("0"));
    } else {
        // The current row is the last one added unless the operator clicked another line.
        Grid1_->RemoveItem(Grid1_->Row());
        showTotal();
    }
    Text1_->setFocus();
}

void ventas::borratodos()
{
    // The id column is hidden.
    Grid1_->reload({0, 1800, 6600, 500, 950, 950});
    // Clearing the list also drops any quantity set for the next article.
    setQuantity(QStringLiteral("1"));
    Text1_->clear();
    Text2_->setText(QStringLiteral("0"));
}

void ventas::Form_Load()
{
    // Opening the screen goes through the same reset as Borrar Lista Completa: empty grid,
    // quantity 1, total 0.
    borratodos();
}

void ventas::Command3_Click()
{
    borraultimo();
}

void ventas::Command4_Click()
{
    borratodos();
    // Unlike the load path, the button also gives focus back to the code box.
    Text1_->setFocus();
}

void ventas::Command1_Click()
{
    // Only a sale whose earlier save ended unknown asks before cancelling. Any answer but Yes
    // keeps it on screen with its key, so it can be saved again.
    if (incierta_
        && MsgBox::show(QStringLiteral("No se pudo saber si esta venta quedó guardada: puede que ya esté en la cuenta "
                                       "del cliente. Si cancela, no la ingrese de nuevo; el programa la comprobará "
                                       "al iniciar otra vez y avisará qué encontró.\n\n¿Cancelar la venta igual?"),
                        MsgBox::YesNo, QStringLiteral("Ayuda"), this)
               != MsgBox::Yes) {
        Text1_->setFocus();
        return;
    }
    // The picker replaces this screen, and the lines on the grid are not stored.
    handOver(Navigator::customerPicker(over()));
}

void ventas::Command2_Click()
{
    // Said before anything else, so that the operator can still take lines off.
    if (!limitSigned()) {
        Text1_->setFocus();
        return;
    }
    // The day is read once, so the boxes and the stored lines agree even across midnight.
    const QDate today = QDate::currentDate();
    // Both boxes show the day the sale is stored under, before anything is written.
    MsgBox::show(DateText::shortDate(today), MsgBox::OkOnly, {}, this);
    MsgBox::show(DateText::shortDate(today), MsgBox::OkOnly, {}, this);

    // Each row gives its article id (column 0) and quantity (column 3), in grid order. Prices and
    // amounts are not passed to the saver.
    QList<SaleLine> lines;
    const int rows = Grid1_->Rows();
    lines.reserve(rows);
    for (int row = 0; row < rows; ++row)
        lines.append({Grid1_->TextMatrix(row, 0), Grid1_->TextMatrix(row, 3)});

    // The key is made once per screen and reused on every later press, so a press after a lost
    // connection carries the same key and SaleSaver can recognise a save that already went
    // through.
    if (claveVenta_.isEmpty())
        claveVenta_ = Operacion::nuevaClave();
    // A sale that could not be stored stays on the screen, to be saved again or cancelled.
    SaleSaver::Guardada guardada = SaleSaver::Guardada::Ahora;
    try {
        // Only reasons that still apply to the grid's lines are passed, together with the limit
        // reason limitSigned has just recorded.
        guardada = SaleSaver::save(customer_.id, lines, today, claveVenta_, motivosDeLasLineas());
    } catch (const SaleSaver::SinMotivo& sinMotivo) {
        // The details changed on another till since the screen opened: read again.
        showNotices();
        Beep::sound();
        MsgBox::show(missingReasonText(sinMotivo), MsgBox::OkOnly, {}, this);
        Text1_->setFocus();
        return;
    } catch (const SaleSaver::Rechazada& refused) {
        MsgBox::show(refusalText(refused), MsgBox::OkOnly, {}, this);
        Text1_->setFocus();
        return;
    } catch (const ResultadoIncierto& error) {
        // The connection dropped during the save. outcomeUnknown records the sale and keeps it on
        // the screen.
        outcomeUnknown(error, rows);
        return;
    } catch (const DbError& error) {
        // While an earlier press is unknown, a server still out of reach leaves it unknown.
        if (incierta_ && error.serverUnreachable())
            outcomeUnknown(error, rows);
        else
            ErrorReport::show(error, this);
        return;
    }
    // A save completed after an unknown one removes the pending record that outcomeUnknown wrote.
    if (incierta_)
        OperacionesPendientes::quitar(claveVenta_);
    // TrasCorte means an earlier press had already stored these very lines. AntesDeCambios means
    // it stored the lines as they were then, and what changed since was not stored.
    if (guardada == SaleSaver::Guardada::TrasCorte)
        MsgBox::show(QStringLiteral("Se cortó la conexión con el servidor, pero la venta quedó guardada."),
                     MsgBox::OkOnly, {}, this);
    else if (guardada == SaleSaver::Guardada::AntesDeCambios)
        MsgBox::show(QStringLiteral("Se cortó la conexión con el servidor cuando se guardaba la venta, y la venta "
                                    "quedó guardada como estaba entonces: los cambios hechos después no se "
                                    "guardaron. Revise la cuenta del cliente."),
                     MsgBox::OkOnly, {}, this);
    // Every completed save, whatever its message, returns to the customer picker.
    handOver(Navigator::customerPicker(over()));
}

QString ventas::refusalText(const SaleSaver::Rechazada& rechazada) const
{
    // A deleted customer is reported alone, ahead of any deleted articles.
    if (rechazada.clienteBorrado)
        return QStringLiteral("El cliente ") + customer_.nombre
               + QStringLiteral(" fue borrado en otra caja mientras se hacía la venta: la venta no se guardó.");
    QStringList named;
    // Each deleted id is named from the first grid row holding it, as name (código code). Ids not
    // found on the grid are left out. E.g. one gives "El artículo Pan (código 779) fue borrado…".
    for (const QString& id : rechazada.articulosBorrados) {
        for (int row = 0; row < Grid1_->Rows(); ++row) {
            if (Grid1_->TextMatrix(row, 0) == id) {
                named << Grid1_->TextMatrix(row, 2).trimmed() + QStringLiteral(" (código ")
                             + Grid1_->TextMatrix(row, 1) + QStringLiteral(")");
                break;
            }
        }
    }
    // One name takes the singular wording throughout; any other count takes the plural.
    const bool one = named.size() == 1;
    return (one ? QStringLiteral("El artículo ") : QStringLiteral("Los artículos ")) + named.join(QStringLiteral(", "))
           + (one ? QStringLiteral(" fue borrado") : QStringLiteral(" fueron borrados"))
           + QStringLiteral(" en otra caja mientras se hacía la venta: la venta no se guardó. Quite ")
           + (one ? QStringLiteral("su línea") : QStringLiteral("sus líneas")) + QStringLiteral(" y guárdela de nuevo.");
}

void ventas::outcomeUnknown(const DbError& error, int lineCount)
{
    // The flag is set first, so a later Cancel asks before leaving and a later unreachable-server
    // error keeps the sale unknown.
    incierta_ = true;
    // Recorded under the sale's key with the customer, a summary such as "3 artículos, $ 450.00"
    // and the current time.
    OperacionesPendientes::anotar({claveVenta_, QStringLiteral("venta"), customer_.id, customer_.nombre,
                                   QStringLiteral("%1 artículos, $ %2").arg(lineCount).arg(Text2_->text()),
                                   QDateTime::currentDateTime()});
    MsgBox::show(QStringLiteral("Error %1\n\nNo se sabe si la venta quedó guardada: se perdió la conexión con el "
                                "servidor mientras se guardaba. NO la ingrese de nuevo: cuando vuelva la conexión, "
                                "presione otra vez \"Guardar Venta de Cliente\". La venta sigue en pantalla con su "
                                "clave y no se guardará dos veces.")
                     .arg(error.number()),
                 MsgBox::Critical, QStringLiteral("Tarquel"), this);
    Text1_->setFocus();
}

void ventas::showTotal()
{
    // Added up again from the lines, exactly: the total owed for them once stored.
    MoneySum total;
    // Column 5 holds each line's amount as ArticleLookup computed it, so the total matches the
    // lines shown.
    for (int row = 0; row < Grid1_->Rows(); ++row)
        total.add(Grid1_->TextMatrix(row, 5));
    Text2_->setText(total.text());
}

void ventas::showNotices()
{
    // If the read fails, detalles_ keeps what it held before: the defaults when the screen opens,
    // or the last good read on a later call.
    ErrorReport::guard([this] { detalles_ = CustomerDetailsRecords::read(customer_.id); }, this);
    QStringList notices;
    // The notice text comes first and the allergen names follow on their own line. The label shows
    // only when at least one of them is present.
    if (!detalles_.avisos.trimmed().isEmpty())
        notices << detalles_.avisos.trimmed();
    if (detalles_.alergenos != 0)
        notices << QStringLiteral("Alérgenos: ") + Alergenos::names(detalles_.alergenos);
    avisos_->setText(notices.join(QLatin1Char('\n')));
    avisos_->setVisible(!notices.isEmpty());
}

bool ventas::allergenLineTaken(const QStringList& line)
{
    const QString& articulo = line.at(0);
    // common holds the customer's allergens found in this article; 0 means there is nothing to
    // warn about. A reason already given for the same article lets later scans of it through
    // without asking again.
    const Alergenos::Set common = SaleChecks::alergenosEn(detalles_.alergenos, articulo);
    if (common == 0 || SaleChecks::firmado(motivos_, MotivoVenta::Tipo::Alergeno, articulo))
        return true;
    const QString nombre = line.at(2).trimmed();
    Beep::sound();
    const QString aviso = SaleChecks::alergenoText(nombre, common);
    // No is the default, so a hurried Enter does not add the line.
    if (MsgBox::show(QStringLiteral("¡ATENCIÓN! ") + aviso + QStringLiteral(", y ") + customer_.nombre
                         + QStringLiteral(" no puede tomarlo. El artículo no se agregó.\n\n"
                                          "¿Agregarlo igual? Deberá escribir el motivo."),
                     MsgBox::YesNo | MsgBox::DefaultNo, QStringLiteral("Alérgenos"), this)
        != MsgBox::Yes)
        return false;
    const std::optional<QString> motivo =
        InputBox::ask(aviso + QStringLiteral(".\nEscriba el motivo para vendérselo a ") + customer_.nombre + QLatin1Char(':'),
                      255, this);
    if (!motivo)
        return false;
    // A blank reason counts as none. The reason is stored trimmed, tied to the article id and the
    // warning shown.
    if (motivo->trimmed().isEmpty()) {
        MsgBox::show(QStringLiteral("Sin un motivo no se agrega el artículo."), MsgBox::OkOnly, {}, this);
        return false;
    }
    motivos_.append({MotivoVenta::Tipo::Alergeno, articulo, aviso, motivo->trimmed()});
    return true;
}

bool ventas::limitSigned()
{
    // Limit reasons are dropped on every press, so each save is checked again against the current
    // total and debt.
    motivos_.removeIf([](const MotivoVenta& motivo) { return motivo.tipo == MotivoVenta::Tipo::Limite; });
    // With no limit in the customer's details there is nothing to check.
    if (!detalles_.limite)
        return true;
    std::optional<ExcesoLimite> exceso;
    bool read = false;
    ErrorReport::guard(
        [&] {
            // The total shown is read back as Money, and exceso is none when the sale stays within
            // the limit.
            exceso = SaleChecks::exceso(customer_.id, Money::fromText(Text2_->text()).value_or(Money()));
            read = true;
        },
        this);
    // A failed read stops the save and leaves the sale on screen, rather than letting it through
    // unchecked.
    if (!read)
        return false;
    if (!exceso)
        return true;
    Beep::sound();
    const QString aviso = QStringLiteral("La venta supera el límite de deuda de ") + customer_.nombre
                          + QStringLiteral(".\n\nDebe ahora: $ ") + exceso->deuda.text()
                          + QStringLiteral("\nEsta venta: $ ") + exceso->venta.text() + QStringLiteral("\nLímite: $ ")
                          + exceso->limite.text();
    if (MsgBox::show(aviso + QStringLiteral("\n\n¿Guardarla igual? Deberá escribir el motivo."),
                     MsgBox::YesNo | MsgBox::DefaultNo, QStringLiteral("Límite de deuda"), this)
        != MsgBox::Yes)
        return false;
    const std::optional<QString> motivo =
        InputBox::ask(QStringLiteral("Escriba el motivo para pasar el límite de deuda:"), 255, this);
    if (!motivo)
        return false;
    if (motivo->trimmed().isEmpty()) {
        MsgBox::show(QStringLiteral("Sin un motivo no se guarda la venta."), MsgBox::OkOnly, {}, this);
        return false;
    }
    // The limit reason has no article. Its text is the excess as limiteText writes it.
    motivos_.append({MotivoVenta::Tipo::Limite, {}, SaleChecks::limiteText(*exceso), motivo->trimmed()});
    return true;
}

QList<MotivoVenta> ventas::motivosDeLasLineas() const
{
    // Allergen reasons for articles whose lines were removed are left out. Limit reasons always
    // pass.
    QStringList articles;
    for (int row = 0; row < Grid1_->Rows(); ++row)
        articles << Grid1_->TextMatrix(row, 0);
    QList<MotivoVenta> motivos;
    for (const MotivoVenta& motivo : motivos_) {
        if (motivo.tipo == MotivoVenta::Tipo::Limite || articles.contains(motivo.idArticulo))
            motivos << motivo;
    }
    return motivos;
}

QString ventas::missingReasonText(const SaleSaver::SinMotivo& sinMotivo) const
{
    // A limit excess is reported first. Otherwise the article is named from the first matching
    // grid row, or as "Un artículo" when none matches.
    if (sinMotivo.exceso)
        return QStringLiteral("La venta no se guardó: supera el límite de deuda (")
               + SaleChecks::limiteText(*sinMotivo.exceso) + QStringLiteral("). Guárdela de nuevo para dar el motivo.");
    QString nombre = QStringLiteral("Un artículo");
    for (int row = 0; row < Grid1_->Rows(); ++row) {
        if (Grid1_->TextMatrix(row, 0) == sinMotivo.idArticulo) {
            nombre = Grid1_->TextMatrix(row, 2).trimmed();
            break;
        }
    }
    return QStringLiteral("La venta no se guardó: ") + SaleChecks::alergenoText(nombre, sinMotivo.alergenos)
           + QStringLiteral(", alérgeno de ") + customer_.nombre
           + QStringLiteral(". Quite la línea, o quítela y agréguela de nuevo con su motivo.");
}

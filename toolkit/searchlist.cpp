// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/searchlist.h"

#include "db/clientquery.h"
#include "toolkit/editablecombo.h"
#include "toolkit/errorreport.h"
#include "toolkit/flexgrid.h"
#include "toolkit/gridheadings.h"
#include "toolkit/fonts.h"
#include "toolkit/form.h"
#include "toolkit/headingline.h"
#include "toolkit/typedtext.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

// Labels 7 and 9 are centred across their box and set at its top.
constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;

} // namespace

SearchList::SearchList(Form& screen, const Description& description)
    : QObject(&screen), screen_(screen), list_(description.list), widthsTwips_(description.widthsTwips),
      firstField_(description.firstField)
{
    // The first list is asked for before the controls are made: the server gets its rows ready
    // meanwhile, and making the controls touches no data.
    const std::unique_ptr<EarlyRead> early = list_.startRows(firstField_, QString());
    // Verdana 9.75 is used for the captions and buscar1; the smaller 8.25 is used for Combo1 and
    // the headings.
    const QFont caption = Fonts::verdana(9.75);
    const QFont small = Fonts::verdana(8.25);
    const Placement& at = description.placement;
    // Unpacks a placement rectangle into the screen's addLabel arguments and returns the label, so
    // that Label8 can be kept.
    auto addLabel = [&](const char16_t* name, const QString& text, const QRect& r, const QFont& font,
                        Qt::Alignment alignment) {
        return screen.addLabel(QString::fromUtf16(name), text, r.x(), r.y(), r.width(), r.height(), font, alignment);
    };

    addLabel(u"Label7", QStringLiteral("Buscar por:"), at.label7, caption, centred);
    // Combo1 offers the search fields' captions and starts on firstField.
    Combo1_ = new EditableCombo(small, list_.searchFields.captions(), description.firstField, &screen);
    screen.place(Combo1_, QStringLiteral("Combo1"), at.combo1.x(), at.combo1.y(), at.combo1.width(), at.combo1.height());
    TypedText::guard(Combo1_);
    addLabel(u"Label9", QStringLiteral("Ingrese"), at.label9, caption, centred);
    // Label8 is kept because showField() rewrites it with Combo1's text.
    Label8_ = addLabel(u"Label8", description.firstField, at.label8, caption, Qt::AlignLeft | Qt::AlignTop);
    buscar1_ = screen.add<QLineEdit>(QStringLiteral("buscar1"), at.buscar1.x(), at.buscar1.y(), at.buscar1.width(),
                                     at.buscar1.height());
    buscar1_->setFont(caption);
    TypedText::guard(buscar1_);
    auto* headings = screen.add<HeadingLine>(QStringLiteral("Label1"), at.label1.x(), at.label1.y(), at.label1.width(),
                                             at.label1.height());
    headings->setText(description.headings);
    headings->setFont(small);

    // There is one grid column per width, in twips; a width of 0 hides its column.
    Grid1_ = new FlexGrid(static_cast<int>(widthsTwips_.size()), &screen);
    screen.place(Grid1_, QStringLiteral("Grid1"), at.grid1.x(), at.grid1.y(), at.grid1.width(), at.grid1.height());
    Grid1_->setFont(Fonts::tahoma(9.75));
    for (int column = 0; column < widthsTwips_.size(); ++column)
        Grid1_->setColWidth(column, widthsTwips_.at(column));
    new GridHeadings(Grid1_, {headings});

    // When an early read exists and take() returns true, the rows it filled with the list's
    // columns become firstRows_. Otherwise firstRows_ stays empty, and the first actualizar() asks
    // the server afresh.
    if (TabRows rows; early && early->take([&](ClientQuery& query) { rows = QueryRows::fill(query, list_.columns); })) {
        firstRows_ = std::move(rows);
        // They serve the screen's first listing as it opens; later they would be out of date.
        QTimer::singleShot(0, this, [this] { firstRows_.reset(); });
    }

    // Combo1's own line edit is filtered too when it has one, because keys typed there go to it
    // and not to the combo. This lets the grid's keys work from either box.
    buscar1_->installEventFilter(this);
    Combo1_->installEventFilter(this);
    if (Combo1_->lineEdit())
        Combo1_->lineEdit()->installEventFilter(this);

    connect(buscar1_, &QLineEdit::textChanged, this, &SearchList::prefixChanged);
    // Choosing reacts to activated, when the operator picks an entry. Typing reacts to textEdited,
    // which fires for the operator's edits and not for a text the program sets.
    if (description.fieldTrigger == FieldTrigger::Choosing)
        connect(Combo1_, &QComboBox::activated, this, &SearchList::fieldChanged);
    else
        connect(Combo1_->lineEdit(), &QLineEdit::textEdited, this, &SearchList::fieldChanged);
}

QString SearchList::headings(const QList<std::pair<int, QString>>& blanksAndTitles)
{
    // For example, {(2, "Código"), (5, "Nombre")} gives two blanks, Código, five blanks and
    // Nombre.
    QString text;
    for (const auto& [blanks, title] : blanksAndTitles)
        text += QString(blanks, QLatin1Char(' ')) + title;
    return text;
}

SearchList::Outcome SearchList::actualizar()
{
    // Failed stays if ErrorReport::guard stops the lambda before either assignment below runs.
    Outcome outcome = Outcome::Failed;
    ErrorReport::guard(
        [&] {
            // The early rows are taken out on every call, so they can serve at most once.
            std::optional<TabRows> rows = std::exchange(firstRows_, std::nullopt);
            // The early rows fit only the first field with an empty prefix, the case they were
            // read for; any other case queries again.
            if (!rows || Combo1_->currentText() != firstField_ || !buscar1_->text().isEmpty())
                rows = list_.rows(Combo1_->currentText(), buscar1_->text());
            // No rows means Combo1's text names no field, so the grid is left as it is.
            if (!rows) {
                outcome = Outcome::NoSuchField;
                return;
            }
            Grid1_->reload(widthsTwips_, std::move(*rows));
            outcome = Outcome::Listed;
        },
        &screen_);
    return outcome;
}

void SearchList::showRows(TabRows rows)
{
    Grid1_->reload(widthsTwips_, std::move(rows));
}

void SearchList::showField()
{
    Label8_->setText(Combo1_->currentText());
}

bool SearchList::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are examined; every other event goes on as usual.
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Alt with an arrow opens Combo1's list, where choosing a field stays possible.
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier))
        return QObject::eventFilter(watched, event);
    // The six navigation keys with no modifier are consumed by returning true, so the box never
    // sees them.
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Taken before the box's own use of the key (Home and End would move its cursor, Up and
        // Down choose another field).
        Grid1_->moveRowByKey(key->key());
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool SearchList::hasCurrentRow() const
{
    // Both bounds are checked: a negative Row(), or one at or past Rows(), gives no row to act on.
    return Grid1_->Row() >= 0 && Grid1_->Row() < Grid1_->Rows();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/listdescription.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <optional>
#include <utility>

class FlexGrid;
class Form;
class QComboBox;
class QLabel;
class QLineEdit;

// The part the list screens share: the field to search by (Label7 "Buscar por:" over Combo1),
// the prefix to search for (Label9 "Ingrese" and the field's name in Label8 over buscar1), the
// column headings (Label1) and the grid (Grid1), filled from a list description.
class SearchList : public QObject {
    Q_OBJECT
public:
    // What refreshes the list besides typing a prefix: choosing a field from Combo1's list, or
    // typing in Combo1's text.
    enum class FieldTrigger { Choosing, Typing };

    // Where the controls stand on the screen, in twips.
    struct Placement {
        QRect label7;
        QRect combo1;
        QRect label9;
        QRect label8;
        QRect buscar1;
        QRect label1;
        QRect grid1;
    };

    struct Description {
        const ListDescription& list;
        QString firstField;      // the field Combo1 and Label8 show when the screen opens
        QString headings;        // Label1's text, spaced to stand over the grid's columns
        QList<int> widthsTwips;  // the grid's columns; 0 hides one
        FieldTrigger fieldTrigger;
        Placement placement;
    };

    // Label1's text: each title after its count of blanks, so that it stands over its column.
    static QString headings(const QList<std::pair<int, QString>>& blanksAndTitles);

    // Builds the controls on the screen, in the order above.
    SearchList(Form& screen, const Description& description);

    enum class Outcome {
        Listed,       // the grid holds the rows for the field and prefix
        NoSuchField,  // Combo1's text names no field: no statement ran and the grid stays
        Failed        // the statement failed and was reported: the grid stays
    };
    // Lists the rows for Combo1's field and buscar1's prefix into the grid.
    Outcome actualizar();
    // Lists rows read some other way (all of the list's columns) into the grid instead.
    void showRows(TabRows rows);
    // Label8 takes Combo1's text.
    void showField();

    // Whether the grid's current row is one of its rows.
    bool hasCurrentRow() const;

    QComboBox* Combo1() const { return Combo1_; }
    QLabel* Label8() const { return Label8_; }
    QLineEdit* buscar1() const { return buscar1_; }
    FlexGrid* Grid1() const { return Grid1_; }

protected:
    // Up, Down, Page Up, Page Down, Home and End typed in buscar1 or Combo1 move the grid's
    // current row: the row the screen acts on is the one highlighted, and no key changes the field.
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // The operator typed in buscar1.
    void prefixChanged();
    // The field changed the way the description's trigger says.
    void fieldChanged();

private:
    Form& screen_;
    const ListDescription& list_;
    QList<int> widthsTwips_;
    QString firstField_;
    // The rows of the first field with no prefix, read while the controls were made.
    std::optional<TabRows> firstRows_;
    QComboBox* Combo1_ = nullptr;
    QLabel* Label8_ = nullptr;
    QLineEdit* buscar1_ = nullptr;
    FlexGrid* Grid1_ = nullptr;
};

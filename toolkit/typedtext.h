// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QValidator>

class QComboBox;
class QLineEdit;

// What the operator types or pastes into a box: a control character (a tab, a line break, any
// other C0 or C1 character) becomes a blank as it arrives, so that no value carries a cell or
// line break into the lists and the listings. A text the program puts into a box with show()
// stays as it is: a value stored with a tab is saved back unchanged.
class TypedText : public QValidator {
    Q_OBJECT
public:
    // Guards a box; maxLength is the most characters the value's column holds (0: no limit of
    // its own).
    static void guard(QLineEdit* box, int maxLength = 0);
    static void guard(QComboBox* box, int maxLength = 0);

    // Puts a value the program read into a guarded box, as it is.
    static void show(QLineEdit* box, const QString& text);
    static void show(QComboBox* box, const QString& text);

    static bool isControl(QChar c);
    // The text with each control character turned into a blank.
    static QString blanked(QString text);

    State validate(QString& input, int& pos) const override;

private:
    explicit TypedText(QObject* parent);

    bool keeping_ = false;
};

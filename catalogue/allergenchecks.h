// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/alergenos.h"

class Form;
class QListWidget;
class QString;

// The fixed list of allergens as check boxes in a list, on the customer and article screens.
class AllergenChecks {
public:
    // The list, placed on the screen, every box unchecked.
    static QListWidget* add(Form& screen, const QString& name, int left, int top, int width, int height);
    // The allergens checked.
    static Alergenos::Set checked(const QListWidget* list);
    // Checks the allergens of the set and unchecks the rest.
    static void show(QListWidget* list, Alergenos::Set set);
};

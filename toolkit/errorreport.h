// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/moneysum.h"
#include "db/dberror.h"

#include <utility>

class QWidget;

// The program's report of a failure it cannot mend: a box titled "Tarquel" with the error's
// number and a Spanish description. A handler that hits such a failure stops; the program goes on.
class ErrorReport {
public:
    static void show(int number, const QString& description, QWidget* parent = nullptr);
    // A database error in Spanish (data/dbexplanations), with its number for the technician.
    static void show(const DbError& error, QWidget* parent = nullptr);

    // Runs one handler; a database failure or an amount that cannot be read inside it is
    // reported. Returns false then.
    template <typename Handler>
    static bool guard(Handler&& handler, QWidget* parent = nullptr)
    {
        try {
            std::forward<Handler>(handler)();
            return true;
        } catch (const DbError& error) {
            show(error, parent);
            return false;
        } catch (const UnreadableAmount& error) {
            // "Type mismatch": a value that should be an amount is not one.
            show(13, error.explanation(), parent);
            return false;
        }
    }
};

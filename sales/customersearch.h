#pragma once

#include <QString>

// The picker's search: the field named in the search box chooses the column that the typed
// prefix is matched against and by which the list is sorted. The columns come from a fixed
// table; the prefix is always a bound value.
class CustomerSearch {
public:
    // The query for a field ("Código", "Apellido", "Telefono", compared exactly); empty for
    // any other text, which names no column.
    static QString statementFor(const QString& field);

    // The LIKE pattern for a typed prefix: the prefix followed by %. A backslash is matched as
    // itself; % and _ typed by the operator stay wildcards.
    static QString patternFor(const QString& prefix);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/caseresult.h"

struct CaseContext;

// The screens that list many rows: opening them and narrowing the picker's list by one key.
class ListCases {
public:
    explicit ListCases(const CaseContext& context) : context_(context) {}

    // The customer picker opening with every customer listed.
    CaseResult pickerOpening();
    // One key typed into the picker's search box, after `before`.
    CaseResult pickerKeystroke(const QString& name, const QString& before, QChar key);
    // The same with "Contiene" chosen: the text is looked for anywhere in the name.
    CaseResult pickerContainsKeystroke(const QString& name, const QString& before, QChar key);
    // The article screen opening with every article listed.
    CaseResult articlesOpening();
    // The account screen opening for the customer with 5,000 unpaid items.
    CaseResult accountOpening();
    // The account screen's list refilled on the open screen (as after every payment).
    CaseResult accountRefresh();
    CaseResult articlesRefresh();
    // The reports screen opening with the debtors list: every customer who owes, out of all.
    CaseResult debtorsOpening();
    // The reports screen's "Caja del día" for a busy day of the history.
    CaseResult takings();
    // The history of the customer with 5,000 items, against its four statements.
    CaseResult historyOpening();

private:
    // One key typed into the picker's search box after `before`, with the field chosen (empty:
    // the one it opens with), against the same statement alone.
    CaseResult keystroke(CaseResult result, const QString& field, const QString& before, QChar key);

    const CaseContext& context_;
};

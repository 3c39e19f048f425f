// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/takingsrecords.h"
#include "printing/frame/printdocument.h"
#include "printing/frame/printresult.h"

// The day's takings on paper: one line per customer who paid, the day's sales, and the total
// settled on the last line.
class TakingsListing {
public:
    explicit TakingsListing(const Caja& caja);

    PrintDocument document() const;
    PrintResult print() const;

private:
    Caja caja_;
};

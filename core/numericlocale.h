// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The C library's numeric rules for the whole process. Qt sets the C library's locale from the
// environment when the application object is made, and on a Spanish system printf, strtod and
// std::to_string would then write and read "1,5": the workbook's XML, the PDF's figures and
// anything else a library formats would carry the system's decimal comma. The program keeps
// "C" for numbers; what the operator reads is formatted on purpose by the program itself.
namespace NumericLocale {

// Puts the C library's numeric locale back to "C". Called right after the application object
// is made, and again wherever something may have set it since.
void keepPlain();

// Whether the C library writes numbers with a decimal point now.
bool isPlain();

} // namespace NumericLocale

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// What an article must be to be stored, whether typed into the article screen or read from a
// file: a description, a price that is one number the column holds, and values without control
// characters that fit their columns. A file's rows must also have a bar code.
namespace ArticleRules {

QString codigoName();
QString nombreName();
QString precioName();

bool hasDescription(const QString& nombre);

// Why the typed price cannot be stored, in the words the article screen shows; nothing when it
// can.
QString priceRefusal(const QString& typed);

// Why an article read from a file cannot be stored, or nothing when it can.
QString refusal(const QString& codigo, const QString& nombre, const QString& precio);

} // namespace ArticleRules

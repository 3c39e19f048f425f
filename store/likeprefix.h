// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The LIKE pattern that matches every text beginning with a typed prefix.
namespace LikePrefix {

// The prefix followed by %. A backslash, which LIKE would take as its escape character, is
// matched as itself; % and _ typed by the operator stay wildcards.
QString pattern(const QString& prefix);

} // namespace LikePrefix

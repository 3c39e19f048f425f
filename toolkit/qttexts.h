// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Qt's own texts (file dialogs and their questions, standard buttons, the text boxes' menus)
// in Spanish, from the translations Debian ships in qt6-translations-l10n. They are Spanish
// whatever the operator's language: every other text of the program is.
namespace QtTexts {

// Installs the translations on the application; false when they are not installed (Qt's
// texts then stay English and the program goes on).
bool installSpanish(QCoreApplication* application);

} // namespace QtTexts

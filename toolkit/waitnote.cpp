/*
 * Shows a waiting label while the object lives, painted at once, and hides it on destruction.
 */
#include "toolkit/waitnote.h"

#include <QLabel>

const char* const WaitNote::text = "Guardando... esperando respuesta del servidor";

WaitNote::WaitNote(QLabel* label) : label_(label)
{
    label_->show();
    label_->raise();
    // repaint paints now, rather than when the event loop next runs.
    label_->repaint();
}

WaitNote::~WaitNote()
{
    label_->hide();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/operacion.h"
#include "store/alergenos.h"
#include "store/motivoventa.h"
#include "store/salechecks.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One line of a sale as it is stored: the article and the quantity as the line shows it.
struct SaleLine {
    QString articulo;
    QString cantidad;
};

// Stores a sale as the customer's unpaid items.
class SaleSaver {
public:
    enum class Guardada {
        Ahora,
        // The connection was lost as the sale was stored, and the sale was found stored (or it
        // had been stored by an earlier press whose answer was lost).
        TrasCorte,
        // The key was found stored, but with other lines: an earlier press whose outcome could not
        // be checked stored the sale as it was then, and the lines changed since were not stored.
        AntesDeCambios,
    };

    // The customer or articles of the sale were deleted (on another till) while it was entered:
    // nothing of it is stored.
    struct Rechazada {
        bool clienteBorrado = false;
        QStringList articulosBorrados;  // their ids, each once, in the order of the lines
    };

    // The sale needs a reason that was not given: an article with an allergen of the customer's
    // (its id and those allergens), or a debt taken past the limit (the excess). Nothing of it is
    // stored.
    struct SinMotivo {
        QString idArticulo;
        Alergenos::Set alergenos = 0;
        std::optional<ExcesoLimite> exceso;
    };

    // Writes one row of clientesxarticulos per line, in the order given, dated `day` and
    // unpaid, each with the unit price its article has now kept beside it (preciosventa), under
    // the sale's operation key: a key already stored stores nothing again. All
    // lines are stored or none: a failing statement throws DbError and leaves nothing of the
    // sale behind. The customer and the articles are held while the lines are written, so that
    // no till deletes them meanwhile; one already gone throws Rechazada, and nothing is stored.
    // A key found stored is compared with the lines by their fingerprint (`huella`).
    // An article with an allergen of the customer's, or a sale that takes the debt past the
    // customer's limit, is stored only with a reason for it among `motivos` (else SinMotivo is
    // thrown); the reasons that applied go into the sale's journal entry.
    static Guardada save(const QString& cliente, const QList<SaleLine>& lines, const QDate& day,
                         const QString& clave = Operacion::nuevaClave(), const QList<MotivoVenta>& motivos = {});

    // Stands for the lines, their order and quantities, in the operation's stored result.
    static QString huella(const QList<SaleLine>& lines);

private:
    // The reasons for the articles with the customer's allergens; throws SinMotivo for one without.
    static QList<MotivoVenta> checkAllergens(Alergenos::Set delCliente, const QList<SaleLine>& lines,
                                             const QList<MotivoVenta>& motivos);
    // Holds the customer's and the articles' rows shared; throws Rechazada for any gone.
    static void holdCustomerAndArticles(const QString& cliente, const QList<SaleLine>& lines);
};

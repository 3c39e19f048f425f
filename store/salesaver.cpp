// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/salesaver.h"

#include "store/articlerecords.h"
#include "store/customerdetails.h"
#include "store/customerrecords.h"
#include "store/articleallergens.h"
#include "core/datetext.h"
#include "store/diario.h"
#include "store/linepricerecords.h"
#include "store/salelinerecords.h"

#include <QCryptographicHash>

SaleSaver::Guardada SaleSaver::save(const QString& cliente, const QList<SaleLine>& lines, const QDate& day,
                                    const QString& clave, const QList<MotivoVenta>& motivos)
{
    const QString fecha = DateText::saleDate(day);
    const Operacion::Resultado hecho = Operacion::ejecutar(clave, [&]() -> QString {
        holdCustomerAndArticles(cliente, lines);
        // Read with the customer held: the details checked are those the sale is stored under.
        const DetallesCliente detalles = lines.isEmpty() ? DetallesCliente{} : CustomerDetailsRecords::read(cliente);
        QList<MotivoVenta> firmados = checkAllergens(detalles.alergenos, lines, motivos);
        const Money antes = detalles.limite ? SaleChecks::deuda(cliente) : Money();
        QList<qint64> stored;
        stored.reserve(lines.size());
        for (const SaleLine& line : lines)
            stored.append(SaleLineRecords::agregarLinea(cliente, line.articulo, fecha, line.cantidad));
        // Each line keeps the price it is sold at, read under the articles' hold: a price
        // change on another till comes wholly before the sale or after it.
        LinePriceRecords::keepNew(stored);
        if (detalles.limite) {
            // The sale as the account will owe it: the debt with its lines less the debt before.
            const Money venta = SaleChecks::deuda(cliente) - antes;
            if (const std::optional<ExcesoLimite> exceso = SaleChecks::exceso(antes, venta, detalles.limite)) {
                if (!SaleChecks::firmado(motivos, MotivoVenta::Tipo::Limite))
                    throw SinMotivo{{}, 0, exceso};
                for (const MotivoVenta& motivo : motivos) {
                    if (motivo.tipo == MotivoVenta::Tipo::Limite && !motivo.motivo.trimmed().isEmpty()) {
                        firmados.append(motivo);
                        break;
                    }
                }
            }
        }
        if (!stored.isEmpty()) {
            Asiento asiento;
            asiento.tipo = Diario::venta();
            asiento.idCliente = cliente;
            asiento.dia = day;
            asiento.motivo = Diario::resumen(firmados);
            const qint64 entrada = Diario::anotar(clave, asiento);
            Diario::anotarLineasVendidas(entrada, stored);
            Diario::anotarMotivos(entrada, firmados);
        }
        return huella(lines);
    });
    if (hecho.desenlace == Operacion::Desenlace::Hecha)
        return Guardada::Ahora;
    return hecho.dato == huella(lines) ? Guardada::TrasCorte : Guardada::AntesDeCambios;
}

void SaleSaver::holdCustomerAndArticles(const QString& cliente, const QList<SaleLine>& lines)
{
    // Lines of a customer or an article that no longer exists would be owed by no one.
    if (lines.isEmpty())
        return;
    Rechazada rechazada;
    rechazada.clienteBorrado = !CustomerRecords::holdExisting(cliente);
    QStringList articles;
    for (const SaleLine& line : lines) {
        if (!articles.contains(line.articulo))
            articles << line.articulo;
    }
    // One statement for every article of the sale, however many lines it has.
    const QStringList existing = ArticleRecords::holdExisting(articles);
    for (const QString& article : std::as_const(articles)) {
        if (!existing.contains(article))
            rechazada.articulosBorrados << article;
    }
    if (rechazada.clienteBorrado || !rechazada.articulosBorrados.isEmpty())
        throw rechazada;
}

QString SaleSaver::huella(const QList<SaleLine>& lines)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const SaleLine& line : lines) {
        hash.addData(line.articulo.toUtf8());
        hash.addData(QByteArrayView("\t"));
        hash.addData(line.cantidad.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    // The count first, so that the stored result still says how many lines were stored; the whole
    // fits the 40 characters the operation's result keeps.
    return QString::number(lines.size()) + QLatin1Char(' ') + QString::fromLatin1(hash.result().toBase64());
}

QList<MotivoVenta> SaleSaver::checkAllergens(Alergenos::Set delCliente, const QList<SaleLine>& lines,
                                             const QList<MotivoVenta>& motivos)
{
    QList<MotivoVenta> firmados;
    if (delCliente == 0)
        return firmados;
    QStringList articles;
    for (const SaleLine& line : lines) {
        if (!articles.contains(line.articulo))
            articles << line.articulo;
    }
    const QHash<QString, Alergenos::Set> contained = ArticleAllergenRecords::read(articles);
    for (const QString& article : std::as_const(articles)) {
        const Alergenos::Set common = delCliente & contained.value(article);
        if (common == 0)
            continue;
        if (!SaleChecks::firmado(motivos, MotivoVenta::Tipo::Alergeno, article))
            throw SinMotivo{article, common, std::nullopt};
        for (const MotivoVenta& motivo : motivos) {
            if (motivo.tipo == MotivoVenta::Tipo::Alergeno && motivo.idArticulo == article
                && !motivo.motivo.trimmed().isEmpty()) {
                firmados.append(motivo);
                break;
            }
        }
    }
    return firmados;
}

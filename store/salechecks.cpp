// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/salechecks.h"

#include "core/moneysum.h"
#include "store/articleallergens.h"
#include "store/customerdetails.h"
#include "store/salelinerecords.h"

Alergenos::Set SaleChecks::alergenosEn(Alergenos::Set delCliente, const QString& idArticulo)
{
    // A customer with no allergen needs no look-up.
    if (delCliente == 0)
        return 0;
    // The bitwise AND keeps only allergens that both the customer and the article have; zero means
    // the article holds none of the customer's.
    return delCliente & ArticleAllergenRecords::read(idArticulo);
}

Money SaleChecks::deuda(const QString& idCliente)
{
    MoneySum owed;
    QString spare;
    // The debt is the sum of every unpaid item's total for the customer.
    for (const ItemImpago& item : SaleLineRecords::impagos(idCliente))
        owed.addValue(item.total, spare);
    return owed.total();
}

std::optional<ExcesoLimite> SaleChecks::exceso(Money deuda, Money venta, const std::optional<Money>& limite)
{
    // A missing limit, a sale of zero or less, or a total within the limit gives no excess: debt
    // 80 plus sale 30 against limit 100 exceeds it, while against limit 110 it does not.
    if (!limite || venta <= Money() || deuda + venta <= *limite)
        return std::nullopt;
    return ExcesoLimite{deuda, venta, *limite};
}

std::optional<ExcesoLimite> SaleChecks::exceso(const QString& idCliente, Money venta)
{
    // The limit is read first, so a customer without one skips summing the debt.
    const std::optional<Money> limite = CustomerDetailsRecords::read(idCliente).limite;
    if (!limite)
        return std::nullopt;
    return exceso(deuda(idCliente), venta, limite);
}

QString SaleChecks::alergenoText(const QString& articulo, Alergenos::Set alergenos)
{
    return articulo + QStringLiteral(" contiene ") + Alergenos::names(alergenos);
}

QString SaleChecks::limiteText(const ExcesoLimite& exceso)
{
    return QStringLiteral("Debe $ ") + exceso.deuda.text() + QStringLiteral(", esta venta $ ")
           + exceso.venta.text() + QStringLiteral(", límite $ ") + exceso.limite.text();
}

bool SaleChecks::firmado(const QList<MotivoVenta>& motivos, MotivoVenta::Tipo tipo, const QString& idArticulo)
{
    for (const MotivoVenta& motivo : motivos) {
        // A reason signs the warning only when its type matches and it is not blank once trimmed;
        // a limit reason needs no article, while an allergen reason must name the same article.
        if (motivo.tipo == tipo && !motivo.motivo.trimmed().isEmpty()
            && (tipo == MotivoVenta::Tipo::Limite || motivo.idArticulo == idArticulo))
            return true;
    }
    return false;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/articlerecords.h"

#include "store/articleallergens.h"
#include "store/articlerules.h"
#include "store/cambiodeprecio.h"
#include "core/money.h"
#include "db/queryrows.h"
#include "store/salelinerecords.h"
#include "db/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>


// Built once, on the first call, and returned by reference after that; each search field pairs the
// shown name with the column it searches, and codigo is the sort.
const ListDescription& ArticleRecords::listing()
{
    static const ListDescription list{
        QStringLiteral("articulos"),
        {{QStringLiteral("id")}, {QStringLiteral("codigo")}, {QStringLiteral("nombre")}, {QStringLiteral("preciovta"), true}},
        {
            {QStringLiteral("Código"), QStringLiteral("codigo")},
            {QStringLiteral("Descripción"), QStringLiteral("nombre")},
        },
        QStringLiteral("codigo"),
    };
    return list;
}

QList<Article> ArticleRecords::withCode(const QString& code)
{
    // The statement selects every column, so each needed one is found by name in the result; the
    // price becomes decimal text through NumberText::fromValue.
    QSqlQuery query = Sql::consulta(withCodeStatement(), {code});
    const QSqlRecord columns = query.record();
    const int id = columns.indexOf(QStringLiteral("id"));
    const int codigo = columns.indexOf(QStringLiteral("codigo"));
    const int nombre = columns.indexOf(QStringLiteral("nombre"));
    const int preciovta = columns.indexOf(QStringLiteral("preciovta"));
    QList<Article> articles;
    while (query.next()) {
        articles.append({query.value(id).toString(), query.value(codigo).toString(), query.value(nombre).toString(),
                         NumberText::fromValue(query.value(preciovta))});
    }
    return articles;
}

QString ArticleRecords::withCodeStatement()
{
    return QStringLiteral("SELECT * FROM articulos where codigo=?;");
}

bool ArticleRecords::isOneNumber(const QString& typed)
{
    // TooLarge still counts: the text has the shape of one number even when the amount cannot be
    // held, and storedPrice is what rejects it.
    const TypedAmount::Kind kind = Money::fromTyped(typed, NumberText::Sign::Allowed).kind;
    return kind == TypedAmount::Kind::Number || kind == TypedAmount::Kind::TooLarge;
}

std::optional<QString> ArticleRecords::storedPrice(const QString& typed)
{
    const TypedAmount price = Money::fromTyped(typed, NumberText::Sign::Allowed);
    if (price.kind != TypedAmount::Kind::Number)
        return std::nullopt;
    // To the cent, half away from zero, as the server rounds what it is given.
    constexpr Money::Units perCent = Money::unitsPerWhole / 100;
    const bool negative = price.value.units() < 0;
    // The magnitude is rounded and the sign put back afterwards, so halves go away from zero on
    // both sides: 3.745 gives 3.75 and -3.745 gives -3.75.
    const Money::Units magnitude = negative ? -price.value.units() : price.value.units();
    Money::Units cents = magnitude / perCent;
    if (magnitude % perCent * 2 >= perCent)
        ++cents;
    // Fourteen nines of cents is 999999999999.99, the column's limit either way.
    constexpr Money::Units largest = 99999999999999LL;
    if (cents > largest)
        return std::nullopt;
    return Money::fromUnits((negative ? -cents : cents) * perCent).text();
}

namespace {

// An id no article has, for a new article's comparisons.
const QVariant noArticle(0);

QVariant idOrNone(const QString& id)
{
    // With no id, id<>? is compared against 0, which excludes no article.
    return id.isEmpty() ? noArticle : QVariant(id);
}

// Blanks at the end count for nothing when the server compares codes: a code of blanks is none.
bool isNoCode(const QString& codigo)
{
    return QStringView(codigo).trimmed().isEmpty();
}

// Whether the article stored under id has this code already, as the server compares them; the
// row is held until the transaction ends.
bool keepsItsCode(const QString& id, const QString& codigo)
{
    // A new article has no stored code to keep.
    if (id.isEmpty())
        return false;
    QSqlQuery own = Sql::consulta(QStringLiteral("SELECT codigo=? FROM articulos WHERE id=? FOR UPDATE;"), {codigo, id});
    // A missing row gives false; the selected comparison is 1 only when the codes are equal.
    return own.next() && own.value(0).toInt() == 1;
}

// Another article with the code; the code's place in the index is held until the transaction
// ends, so that no till adds it meanwhile.
std::optional<Article> holderOf(const QString& codigo, const QString& id)
{
    // ORDER BY with LIMIT 1 makes the holder returned the first by code, then id, among the other
    // articles with the code.
    QSqlQuery other = Sql::consulta(QStringLiteral("SELECT id,codigo,nombre,preciovta FROM articulos WHERE codigo=? "
                                                   "AND id<>? ORDER BY codigo,id LIMIT 1 FOR UPDATE;"),
                                    {codigo, idOrNone(id)});
    if (!other.next())
        return std::nullopt;
    return Article{other.value(0).toString(), other.value(1).toString(), other.value(2).toString(),
                   NumberText::fromValue(other.value(3))};
}

} // namespace

std::optional<Article> ArticleRecords::saveUnlessCodeTaken(const QString& id, const QString& codigo,
                                                           const QString& nombre, const QString& price,
                                                           bool cobrarImpagosAlNuevo,
                                                           std::optional<Alergenos::Set> alergenos)
{
    std::optional<Article> taken;
    Transaccion::ejecutar([&] {
        // The body clears its result first, so nothing from an earlier run of it survives into
        // what is returned.
        taken.reset();
        // The check is skipped for a blank code and for a change that keeps the article's own
        // code; otherwise a holder ends the body before anything is written, and nothing is
        // stored.
        if (!isNoCode(codigo) && !keepsItsCode(id, codigo)) {
            taken = holderOf(codigo, id);
            if (taken)
                return;
        }
        QString saved = id;
        // A new article's id is the one the INSERT gives, so its allergens are written under it; a
        // changed article is repriced first and then its row rewritten.
        if (id.isEmpty())
            saved = QString::number(Sql::alta(QStringLiteral("INSERT INTO articulos VALUES ") + newRowPattern()
                                                  + QLatin1Char(';'),
                                              {codigo, nombre, price}));
        else {
            CambioDePrecio::aplicar(id, price, cobrarImpagosAlNuevo);
            changeRow(id, codigo, nombre, price);
        }
        // Without allergens the stored ones stay as they are; an empty set removes them.
        if (alergenos)
            ArticleAllergenRecords::write(saved, *alergenos);
    });
    return taken;
}

Borrado ArticleRecords::removeUnlessSold(const QString& id)
{
    Borrado borrado;
    Transaccion::ejecutar([&] {
        // Cleared for the same reason as in saveUnlessCodeTaken.
        borrado = Borrado{};
        // The row first: a sale that already holds it is stored before the lines are looked at.
        Sql::consulta(holdForDeleteStatement(), {id});
        // The lines naming the article are held and returned to say which; the article's row stays
        // locked until the transaction ends.
        if (SaleLineRecords::holdArticleLines(id)) {
            borrado = SaleLineRecords::articleLines(id);
            return;
        }
        Sql::cambio(QStringLiteral("DELETE FROM articulos WHERE id= ?;"), {id});
        // The allergen row goes in the same transaction, so none is left behind for a deleted
        // article.
        ArticleAllergenRecords::remove(id);
        borrado.hecho = true;
    });
    return borrado;
}

QString ArticleRecords::holdForDeleteStatement()
{
    return QStringLiteral("SELECT id FROM articulos WHERE id=? FOR UPDATE;");
}

bool ArticleRecords::holdExisting(const QString& id)
{
    // A shared lock: several sales can hold the same article at once, while a delete's FOR UPDATE
    // waits for all of them.
    return Sql::consulta(QStringLiteral("SELECT id FROM articulos WHERE id=? LOCK IN SHARE MODE;"), {id}).next();
}

QStringList ArticleRecords::holdExisting(const QStringList& ids)
{
    // An empty list returns at once; ids not found are left out, and the order is the server's,
    // not that of ids.
    QStringList existing;
    if (ids.isEmpty())
        return existing;
    QStringList marks;
    QVariantList values;
    marks.reserve(ids.size());
    values.reserve(ids.size());
    for (const QString& id : ids) {
        marks << QStringLiteral("?");
        values << id;
    }
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT id FROM articulos WHERE id IN (") + marks.join(QLatin1Char(','))
                                        + QStringLiteral(") LOCK IN SHARE MODE;"),
                                    values);
    while (query.next())
        existing << query.value(0).toString();
    return existing;
}

TabRows ArticleRecords::repeated()
{
    // Blank codes are left out on both sides; the subquery groups codes as the server compares
    // them, and every article in a group of two or more is listed.
    return QueryRows::read(QStringLiteral("SELECT * FROM articulos WHERE codigo<>'' AND codigo IN (SELECT codigo FROM "
                                          "articulos WHERE codigo<>'' GROUP BY codigo HAVING COUNT(*)>1) "
                                          "ORDER BY codigo,id;"),
                           {}, listing().columns);
}

SheetTable ArticleRecords::sheet()
{
    using Kind = SheetColumn::Kind;
    // Three columns named by the article rules, with no rows yet; the rows follow in the same
    // code, id order as the list.
    SheetTable table{QStringLiteral("Artículos"),
                     {{ArticleRules::codigoName(), Kind::Text},
                      {ArticleRules::nombreName(), Kind::Text},
                      {ArticleRules::precioName(), Kind::Amount}},
                     {},
                     {}};
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT codigo, nombre, preciovta FROM articulos ORDER BY codigo, id;"));
    while (query.next())
        table.rows.append({query.value(0).toString(), query.value(1).toString(), NumberText::fromValue(query.value(2))});
    return table;
}

void ArticleRecords::change(const QString& id, const QString& codigo, const QString& nombre, const QString& price)
{
    // What was sold keeps its price; an unpaid item is repriced only by the operator's choice.
    CambioDePrecio::aplicar(id, price, false);
    changeRow(id, codigo, nombre, price);
}

void ArticleRecords::changeRow(const QString& id, const QString& codigo, const QString& nombre, const QString& price)
{
    // Both change paths end here; the id and all three values are bound, none spliced into the
    // text.
    Sql::cambio(QStringLiteral("UPDATE articulos SET  codigo=?, nombre=?, preciovta=? WHERE id=?;"),
                {codigo, nombre, price, id});
}

QString ArticleRecords::newRowPattern()
{
    // NULL lets the server give the id; the three marks bind codigo, nombre and the price in the
    // table's column order.
    return QStringLiteral("(NULL,?,?,?)");
}

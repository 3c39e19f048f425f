// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/navigator.h"

#include "toolkit/form.h"

#include <stdexcept>

namespace Navigator {

namespace {

// The one set of makers every function below reads; each maker is empty until setMakers.
Makers& makers()
{
    static Makers registered;
    return registered;
}

// A screen nobody can make is a fault of the program's start, not of the operator.
template<typename MakerType>
const MakerType& required(const MakerType& maker, const char* screen)
{
    // An empty maker throws std::logic_error naming the screen, e.g. "No maker for the screen:
    // sale".
    if (!maker)
        throw std::logic_error(std::string("No maker for the screen: ") + screen);
    return maker;
}

} // namespace

void setMakers(Makers newMakers)
{
    // Replaces all six makers at once: a field left empty in the new set throws when asked for,
    // even if an earlier set had it.
    makers() = std::move(newMakers);
}

std::unique_ptr<Form> customers(QWidget* over)
{
    // The caller owns the screen the maker returns.
    return required(makers().customers, "customers")(over);
}

std::unique_ptr<Form> articles(QWidget* over)
{
    return required(makers().articles, "articles")(over);
}

std::unique_ptr<Form> customerPicker(QWidget* over)
{
    return required(makers().customerPicker, "customerPicker")(over);
}

std::unique_ptr<Form> sale(const Customer& customer, QWidget* over)
{
    return required(makers().sale, "sale")(customer, over);
}

std::unique_ptr<Form> account(const Customer& customer, QWidget* over)
{
    return required(makers().account, "account")(customer, over);
}

std::unique_ptr<Form> reports(QWidget* over)
{
    return required(makers().reports, "reports")(over);
}

} // namespace Navigator

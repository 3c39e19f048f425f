/*
 * Each maker builds one concrete screen (traecliente, ventas, saldos or informes) over the given
 * window and hands it back as a Form the caller owns; sale and account also take the chosen
 * customer.
 */
#include "shell/navigator.h"

#include "accounts/saldos.h"
#include "reports/informes.h"
#include "sales/traecliente.h"
#include "sales/ventas.h"

namespace Navigator {

std::unique_ptr<Form> customerPicker(QWidget* over)
{
    return std::make_unique<traecliente>(over);
}

std::unique_ptr<Form> sale(const Customer& customer, QWidget* over)
{
    return std::make_unique<ventas>(customer, over);
}

std::unique_ptr<Form> account(const Customer& customer, QWidget* over)
{
    return std::make_unique<saldos>(customer, over);
}

std::unique_ptr<Form> reports(QWidget* over)
{
    return std::make_unique<informes>(over);
}

} // namespace Navigator

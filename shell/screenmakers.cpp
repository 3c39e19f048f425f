// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screenmakers.h"

#include "accounts/saldos.h"
#include "catalogue/articulos.h"
#include "catalogue/clientes.h"
#include "reports/informes.h"
#include "sales/traecliente.h"
#include "sales/ventas.h"
#include "toolkit/navigator.h"

// Each maker builds a new screen over the given widget and hands the caller sole ownership of it
// as a unique_ptr to Form, so the navigator never needs the screens' own types.
void ScreenMakers::install()
{
    Navigator::setMakers({
        .customers = [](QWidget* over) -> std::unique_ptr<Form> { return std::make_unique<clientes>(over); },
        .articles = [](QWidget* over) -> std::unique_ptr<Form> { return std::make_unique<articulos>(over); },
        .customerPicker = [](QWidget* over) -> std::unique_ptr<Form> { return std::make_unique<traecliente>(over); },
        .sale = [](const Customer& customer, QWidget* over) -> std::unique_ptr<Form> {
            // The sale and account makers also take the customer the screen opens on, passed by
            // reference to the screen's constructor.
            return std::make_unique<ventas>(customer, over);
        },
        .account = [](const Customer& customer, QWidget* over) -> std::unique_ptr<Form> {
            return std::make_unique<saldos>(customer, over);
        },
        .reports = [](QWidget* over) -> std::unique_ptr<Form> { return std::make_unique<informes>(over); },
    });
}

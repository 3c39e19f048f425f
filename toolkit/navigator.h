// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

class Form;
class QWidget;
struct Customer;

// Makes every screen, so that a screen that hands over to another (picker → sale or account →
// picker) and the menu know only this, never the screens themselves. The shell hands in the
// makers at start (`ScreenMakers::install`). Each new screen opens over the given window.
namespace Navigator {

using Maker = std::function<std::unique_ptr<Form>(QWidget* over)>;
using CustomerMaker = std::function<std::unique_ptr<Form>(const Customer& customer, QWidget* over)>;

struct Makers {
    Maker customers;
    Maker articles;
    Maker customerPicker;
    CustomerMaker sale;
    CustomerMaker account;
    Maker reports;
};

// Replaces the makers; asking for a screen whose maker was never handed in throws.
void setMakers(Makers makers);

std::unique_ptr<Form> customers(QWidget* over);
std::unique_ptr<Form> articles(QWidget* over);
std::unique_ptr<Form> customerPicker(QWidget* over);
std::unique_ptr<Form> sale(const Customer& customer, QWidget* over);
std::unique_ptr<Form> account(const Customer& customer, QWidget* over);
std::unique_ptr<Form> reports(QWidget* over);

} // namespace Navigator

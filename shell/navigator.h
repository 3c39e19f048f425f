#pragma once

#include <memory>

class Form;
class QWidget;
struct Customer;

// Makes the screens that hand over to one another (picker → sale or account → picker), so that
// each of them knows only this, never the others. Each new screen opens over the given window.
namespace Navigator {

std::unique_ptr<Form> customerPicker(QWidget* over);
std::unique_ptr<Form> sale(const Customer& customer, QWidget* over);
std::unique_ptr<Form> account(const Customer& customer, QWidget* over);
std::unique_ptr<Form> reports(QWidget* over);

} // namespace Navigator

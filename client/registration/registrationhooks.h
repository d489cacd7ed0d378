#pragma once
// What the registration table reaches in other parts of the program, and the state its windows share.
// Each hook is set by the part that owns the window; an unset hook writes "ekki tengt: <name>" to the
// debug log and does nothing.
#include <QString>

#include <functional>

namespace registration {

class RegistrationTableForm;

struct RegistrationHooks {
    // The registration workbook export on a table window's controls; stableTemplate picks the
    // template for stables.
    std::function<void(RegistrationTableForm& form, bool stableTemplate)> cmdSkrifaExcel;
};
RegistrationHooks& registrationHooks();

struct RegistrationState {
    QString gFyrraBstig;    // the stage code cmbBstig held when it got the focus
};
RegistrationState& registrationState();

// Sets the hooks this part lends to the others: the structure list opens its rows through FaFaerslu.
void installHooks();

}  // namespace registration

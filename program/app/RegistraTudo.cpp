/*
 * Gathers the registration call of every subsystem into one function, which the executable and the
 * tests run after wiring the window services.
 */
#include "program/app/RegistraTudo.h"

#include "program/audit/forms/RegistraAudit.h"
#include "program/backup/forms/RegistraBackup.h"
#include "program/billfiles/forms/RegistraBillfiles.h"
#include "program/bills/forms/RegistraBills.h"
#include "program/notefiles/forms/RegistraNotefiles.h"
#include "program/notes/forms/RegistraNotes.h"
#include "program/providers/forms/RegistraProviders.h"
#include "program/reports/forms/RegistraReports.h"
#include "program/shell/forms/RegistraShell.h"
#include "program/tables/forms/RegistraTables.h"
#include "program/transmission/forms/RegistraTransmission.h"

namespace zub {

// A subsystem left out here leaves its windows unregistered, which the composition test catches by
// checking every name the main window may ask for.
void RegistraTudo() {
    RegistraShell();
    RegistraTransmission();
    RegistraTables();
    RegistraBills();
    RegistraBackup();
    RegistraNotes();
    RegistraReports();
    RegistraProviders();
    RegistraAudit();
    RegistraNotefiles();
    RegistraBillfiles();
}

} // namespace zub

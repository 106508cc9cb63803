#include "invoices/InvoiceExport.h"

#include "app/AppFolders.h"
#include "widgets/grid/GridExport.h"
#include "widgets/grid/RegisterScreen.h"

#include <QDir>

namespace InvoiceExport {

void exportList(RegisterScreen *screen)
{
    InitAppFolders();
    GridExport::exportTo(screen, screen->grid(), screen->exportSubject(), QDir::cleanPath(AppPath + FileName));
}

} // namespace InvoiceExport

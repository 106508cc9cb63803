#pragma once

#include "data/AuditStore.h"
#include "widgets/frames/FramelessDialog.h"

class DataGrid;

// One record's versions side by side ("frmAuditHistory"): a column per write of the trail, oldest
// first, a row per field; a value the write changed is marked with "*".
class TfrmAuditHistory : public FramelessDialog
{
    Q_OBJECT
public:
    TfrmAuditHistory(const QString &table, const QString &key, QWidget *parent = nullptr);

    DataGrid *grid() const { return sgAuditHistory; }

    // The grid's rows: the field name, then its value in each version.
    static RowSet versionRows(const QList<AuditStore::Version> &versions);

private:
    DataGrid *sgAuditHistory = nullptr;
};

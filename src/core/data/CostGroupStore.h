#pragma once

#include "app/RowSet.h"
#include "util/StoreResult.h"

#include <QString>
#include <optional>

struct CostGroup
{
    QString CSTG_ID; // as typed
    QString CSTG_Description;

    bool operator==(const CostGroup &other) const
    {
        return CSTG_ID == other.CSTG_ID && CSTG_Description == other.CSTG_Description;
    }
};

// Every statement on the CostsGroup table. Texts are stored as typed (not trimmed).
class CostGroupStore
{
public:
    // CSTG_ID, CSTG_Description ordered by CSTG_ID: the group grid and the two group lists of the
    // cost tab (ids and names in the same order).
    static RowSet list();

    static std::optional<CostGroup> get(const QString &code);
    static bool exists(const QString &code);

    // Refusals: Missing/NotANumber for CSTG_ID, TooLong for CSTG_Description, Duplicate.
    static StoreResult add(const CostGroup &group);

    // Replaces the group taken into edit in one transaction. Besides the refusals of add, a group
    // that cost documents use keeps its code: changing it is refused with InUse.
    static StoreResult update(const QString &originalCode, const CostGroup &group);

    // Documents use the group: its code field is read-only while it is under edit.
    static bool isUsedByDocuments(const QString &code);

    // Costs or documents use the group: it cannot be deleted.
    static bool isInUse(const QString &code);

    static StoreResult remove(const QString &code);
};

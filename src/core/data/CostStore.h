#pragma once

#include "app/RowSet.h"
#include "util/StoreResult.h"

#include <QString>
#include <optional>

struct Cost
{
    QString COST_ID; // as typed
    QString COST_Name;
    QString COST_CSTG_ID; // the group's id; empty when no group is chosen

    bool operator==(const Cost &other) const
    {
        return COST_ID == other.COST_ID && COST_Name == other.COST_Name && COST_CSTG_ID == other.COST_CSTG_ID;
    }
};

// Every statement on the Costs table. Texts are stored as typed (not trimmed).
class CostStore
{
public:
    // COST_ID, COST_Name, COST_CSTG_ID, CSTG_Description ordered by COST_ID. An inner join with the
    // groups: a cost whose group is gone (or that has none) is not listed.
    static RowSet list();

    // The costs of one group, in the columns of list(): the list screen's cost chooser.
    static RowSet groupCosts(double groupId);

    static std::optional<Cost> get(const QString &code);
    static bool exists(const QString &code);

    // Refusals: Missing/NotANumber for COST_ID, NotANumber for COST_CSTG_ID, TooLong for COST_Name,
    // Duplicate. A cost without a group is stored (and not listed).
    static StoreResult add(const Cost &cost);

    // Replaces the cost taken into edit in one transaction; a cost that documents use keeps its
    // code (changing it is refused with InUse).
    static StoreResult update(const QString &originalCode, const Cost &cost);

    // Documents use the cost: it cannot be deleted, and its code field is read-only under edit.
    static bool isUsedByDocuments(const QString &code);
    static bool isInUse(const QString &code) { return isUsedByDocuments(code); }

    static StoreResult remove(const QString &code);
};

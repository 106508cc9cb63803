#pragma once

#include "app/RowSet.h"
#include "util/StoreResult.h"

#include <QString>
#include <optional>

// A truck weighed empty on the way in, waiting in the yard to be weighed full on the way out.
struct PendingWeighing
{
    qint64 id = 0; // PW_ID, given by add()
    QString date;  // "YYYY/MM/DD"
    QString time;  // "HH:mm:ss"
    QString carName;
    QString carType;
    QString p1, p2, p3, p4; // the plate as the order holds it
    QString driverName;
    QString customerCode; // may be empty: known only on the way out
    QString articleCode;  // may be empty
    double emptyWeight = 0;
    bool emptyTaken = false; // from the indicator, not typed
    QString target;
};

// Every statement on the PendingWeighings table. Completing one into an order is OrderStore's
// addFromPending, which removes it in the order's transaction.
class PendingWeighingStore
{
public:
    // Checks: a plate (some part of it), an empty weight above 0 and below 10^15 (Missing /
    // OutOfRange), a valid date (BadDate), texts no longer than their columns (TooLong), and a
    // customer or article code, when given, that names one (NotANumber / NotFound). *id tells the
    // number it was stored under. Refused to a viewer (NotAllowed).
    static StoreResult add(const PendingWeighing &weighing, qint64 *id = nullptr);
    static std::optional<PendingWeighing> load(qint64 id);
    // A truck that left without its order: Done or NotFound. Refused to a viewer.
    static StoreResult remove(qint64 id);

    // The yard screen's rows, oldest first: PW_ID, PW_Date, PW_Time, Plate, PW_Car_Name,
    // PW_Driver_Name, CUST_Name, ARTC_Name, PW_EmptyWeight.
    static RowSet list();
    static const QStringList &listColumns();

    // For OrderStore::addFromPending, inside its transaction: whether the weighing is still
    // there, and its removal.
    static bool exists(qint64 id);
    static void removeInside(qint64 id);
};

#pragma once

#include <QString>

// What a store answers when it saves or deletes: done, or refused with the reason and the column it
// is about. A refused call has changed nothing in the database.
struct StoreResult
{
    enum Status
    {
        Done,       // saved or deleted
        Missing,    // a required value is empty (a code, a login name, a password, a weight)
        NotANumber, // a code, number or price that is not a number (or not a whole one where it must be)
        TooLong,    // a text longer than its column; maxLength tells the limit
        Duplicate,  // the code or login name already belongs to another record
        NotFound,   // the code names no record (an order's customer or article, a record to delete)
        InUse,      // other rows refer to the record: it cannot be deleted, or its code cannot change
        Invoiced,   // an invoiced order: it cannot be changed or deleted; detail holds the invoice number
        OutOfRange, // a number outside what the program can hold; detail says what it must be
        BadDate,    // not a valid Solar Hijri date "YYYY/MM/DD"
        StoredOutOfRange, // "largest + 1" over a stored number out of range; detail holds that number
        NotAllowed, // the signed-in user's role does not allow the write; detail holds the reason
    };

    Status status = Done;
    QString field; // the column the refusal is about, for example "CUST_ID"
    int maxLength = 0;
    QString detail; // Invoiced: the invoice number (ORD_Invoiced_No); OutOfRange: the rule

    bool ok() const { return status == Done; }

    static StoreResult done() { return {}; }
    static StoreResult refuse(Status status, const QString &field, int maxLength = 0)
    {
        StoreResult result;
        result.status = status;
        result.field = field;
        result.maxLength = maxLength;
        return result;
    }
};

// A warning for the refusals that have no message of their own on a screen; fieldCaption is the
// field's label as the screen shows it, without the colon.
QString storeWarningText(const StoreResult &result, const QString &fieldCaption);

#pragma once

#include "app/Access.h"
#include "app/Sql.h"

// The frame of every save that checks a draft and writes its rows: the signed-in user's role first,
// then the check again inside the transaction (another station may have written since the screen
// checked), then the write. A refusal anywhere, or an exception, leaves the database as it was.
//
// check() gives a value whose `check` member is the answer (with ok() and `result`); write(checked)
// writes and gives the answer to return, which may still be a refusal.
template <typename Answer, typename Check, typename Write>
Answer checkedWrite(Check check, Write write)
{
    if (StoreResult allowed = Access::checkWrite(); !allowed.ok()) {
        Answer refused;
        refused.result = allowed;
        return refused;
    }
    Transaction transaction;
    const auto checked = check();
    if (!checked.check.ok())
        return checked.check;
    Answer answer = write(checked);
    if (answer.ok())
        transaction.commit();
    return answer;
}

#pragma once

#include "util/StoreResult.h"

#include <QString>

// Who may write: the one check every store makes at the moment it writes, whichever screen or
// button led there. Roles: 0 manager, 1 user, 2 viewer (the signed-in user's CurrentUserRoll).
namespace Access {

// Managers and users write; viewers (and any other role) never do.
bool mayWrite(int role);

// Done when the signed-in user may write; NotAllowed with the viewer message otherwise.
StoreResult checkWrite();

// "You are a viewer" in the program's words.
QString viewerMessage();

bool isManager(int role);

// Amounts of sales and costs are for the roles the invoice and cost document screens open to
// (managers and users); a viewer sees trucks and tonnes only.
bool maySeeAmounts(int role);

// Settings, backup and restore are for managers only.
QString settingsManagersOnlyMessage();

// Only a manager may create, change or delete a manager or give anyone the manager role.
QString managersOnlyMessage();

// The last manager can never be deleted or demoted, by anyone.
QString lastManagerMessage();

} // namespace Access

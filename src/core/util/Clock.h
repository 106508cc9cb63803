#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Today's date and the time of day for the whole program. Screens and stores ask here, never the wall
// clock, so a test can fix "now" (a period filter on 1 Farvardin, an order saved at midnight).
namespace Clock {

QDateTime now(); // local time
QDate today();
QTime time();

// Fixes the clock at a moment until reset(); the fixed clock does not advance.
void set(const QDateTime &moment);
// Back to the wall clock.
void reset();

} // namespace Clock

#include "util/Clock.h"

namespace Clock {

namespace {
QDateTime fixed; // invalid: the wall clock
}

QDateTime now()
{
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

QTime time()
{
    return now().time();
}

void set(const QDateTime &moment)
{
    fixed = moment;
}

void reset()
{
    fixed = QDateTime();
}

} // namespace Clock

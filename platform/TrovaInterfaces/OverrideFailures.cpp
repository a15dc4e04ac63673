/*
 * Keeps a separate failure count for each thread, so no lock is needed.
 */
#include "OverrideFailures.h"

namespace OverrideFailures {
namespace {

thread_local quint64 failures = 0;

} // namespace

quint64 count()
{
    return failures;
}

void note()
{
    ++failures;
}

} // namespace OverrideFailures

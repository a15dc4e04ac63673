/*
 * Answers from the installed probe, or with true for every name.
 */
#include "PluginOverrides.h"

#include <algorithm>
#include <atomic>

namespace PluginOverrides {
namespace {

std::atomic<Probe> installed{nullptr};

} // namespace

void setProbe(Probe probe)
{
    installed = probe;
}

void ask(const void *object, const char *const *names, std::size_t count, bool *overridden)
{
    // Loaded once, so the null test and the call see the same probe.
    const Probe probe = installed.load();
    if (!probe || !probe(object, names, count, overridden))
        std::fill(overridden, overridden + count, true);
}

} // namespace PluginOverrides

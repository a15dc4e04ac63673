/*
 * Brackets a wait with the two installed functions: making a Scope calls the release function and
 * keeps its result, and destroying it hands that result to the resume function. A null result
 * means nothing was given up, so resume is skipped.
 */
#include "HostWaits.h"

#include <atomic>

namespace HostWaits {
namespace {

std::atomic<Release> releaseHandler{nullptr};
std::atomic<Resume> resumeHandler{nullptr};

} // namespace

void setHandlers(Release release, Resume resume)
{
    releaseHandler = release;
    resumeHandler = resume;
}

Scope::Scope()
    : mReleased(nullptr)
{
    if (const Release release = releaseHandler.load())
        mReleased = release();
}

Scope::~Scope()
{
    // Read once into a local, so the pointer tested is the pointer called even if setHandlers()
    // runs in between.
    const Resume resume = resumeHandler.load();
    if (mReleased && resume)
        resume(mReleased);
}

} // namespace HostWaits

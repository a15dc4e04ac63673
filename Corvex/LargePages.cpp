// Linked into the product's executables with its allocator: fresh memory in
// large pages unless the user's environment says otherwise
// (MIMALLOC_LARGE_OS_PAGES). A large network or import is made of millions
// of small blocks; taken a small page at a time, the page faults alone cost
// a fifth of opening a 100,000-link network and a third of importing
// 200,000 trajectories.

#include <mimalloc.h>

namespace {

// Before main(): the option is read again at each new segment, and what
// the environment set is kept by mimalloc.
const bool largePagesByDefault = [] {
    mi_option_set_default(mi_option_large_os_pages, 1);
    return true;
}();

} // namespace

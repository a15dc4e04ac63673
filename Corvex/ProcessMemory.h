#pragma once

// How the process takes its memory: every thread allocates from the main
// thread's heap, without fast bins, which comes in large pages where the
// system offers them.
// Building a network of a hundred thousand links (about 300 MiB) otherwise
// spends most of its processor time in page faults, and a read on a thread
// of its own grows a heap of its own a page at a time.
namespace ProcessMemory {

// First thing in main, before any thread starts. The allocator reads its
// settings only as a program starts: unless the user's GLIBC_TUNABLES says
// whether to use large pages already, the program starts again in place
// (same process, same arguments, same name) with them added to the user's,
// and gives the user's own back to the programs it starts. One heap for all
// threads holds either way.
void setUp(char **argv);

} // namespace ProcessMemory

#pragma once

// How the process takes its memory: every thread allocates from the main
// thread's heap, which comes in large pages where the system offers them.
// Building a network of a hundred thousand links (about 300 MiB) otherwise
// spends most of its processor time in page faults, and a read on a thread
// of its own grows a heap of its own a page at a time.
namespace ProcessMemory {

// First thing in main, before any thread starts. The allocator reads its
// settings only as a program starts: unless the environment gives them
// already, the program starts again in place (same process, same
// arguments) with them, and takes them out again so that the programs it
// starts do not inherit them.
void setUp(char **argv);

} // namespace ProcessMemory

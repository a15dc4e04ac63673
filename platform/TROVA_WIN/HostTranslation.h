#pragma once

// The product's host window speaks the workbench's language: the reasons
// the network, the simulation and the file checks give reach the user in
// Chinese. The factories the launcher calls and the hosts Python programs
// build install it; the command-line tools keep those reasons English.
namespace HostTranslation {

// Installs the host's translation into the application, once.
void install();

} // namespace HostTranslation

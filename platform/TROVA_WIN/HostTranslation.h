#pragma once

// The product's host window speaks the workbench's language: the reasons
// the network, the simulation and the file checks give reach the user in
// Chinese. The factories the launcher calls install it; the command-line
// tools and the hosts Python programs build keep those reasons English.
namespace HostTranslation {

// Installs the host's translation into the application, once.
void install();

} // namespace HostTranslation

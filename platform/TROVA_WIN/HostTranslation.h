#pragma once

// The host window speaks the workbench's language: the reasons the network,
// the simulation and the file checks give reach the user in Chinese. The
// command-line tools, which never make a host window, keep them English.
namespace HostTranslation {

// Installs the host's translation into the application, once.
void install();

} // namespace HostTranslation

#pragma once

#include "TROVA_WIN.h"

// The product's host window speaks the workbench's language: the reasons
// the network, the simulation and the file checks give reach the user in
// Chinese. The factories the launcher calls install it; the command-line
// tools and the hosts Python programs build keep those reasons English,
// diagnostics as they are there, but for what the window's commands answer
// (Scope).
namespace HostTranslation {

// Installs the host's translation into the application, once.
void install();

// While one lives on the application's thread, the translation is
// installed: a command's answer, reasons and all, is Chinese in any host.
class TROVA_WIN_EXPORT Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

} // namespace HostTranslation

#pragma once

#include <QString>

// How log lines write a yes/no value: a digit in key=value lists, a word in
// the workbench's own console lines.
namespace TrovaAutoLogFlag {

inline QString digit(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

inline const char *word(bool value)
{
    return value ? "true" : "false";
}

} // namespace TrovaAutoLogFlag

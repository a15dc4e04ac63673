/*
 * Defines the string holder's members, with an empty text by default.
 */
#include "ValueHolders.h"

#include <utility>

objstring::objstring() = default;

objstring::objstring(QString v) : value(std::move(v)) {}

objstring::~objstring() = default;

/*
 * Defines construction and destruction for links and connectors alike; the rest is pure virtual.
 */
#include "ISection.h"

ISection::ISection() = default;

ISection::~ISection() = default;

/*
 * Supplies the link interface's constructor and destructor; destruction goes on to the ISection
 * base afterwards.
 */
#include "ILink.h"

ILink::ILink() = default;

ILink::~ILink() = default;

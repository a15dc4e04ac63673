/*
 * Holds the constructor and destructor bodies of an interface whose other methods are pure
 * virtual.
 */
#include "ISingleRouting.h"

ISingleRouting::ISingleRouting() = default;

ISingleRouting::~ISingleRouting() = default;

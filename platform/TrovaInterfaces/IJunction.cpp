/*
 * Defines only the constructor and the virtual destructor, which implementing classes run for
 * their base part.
 */
#include "IJunction.h"

IJunction::IJunction() = default;

IJunction::~IJunction() = default;

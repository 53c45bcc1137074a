/*
 * Returns the constant 1 that mid() and top() build on.
 */
#include "low/low.h"

int low() { return 1; }

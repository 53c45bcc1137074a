/*
 * Returns low() + 1, so 2; mid/mid.h must make low() visible.
 */
#include "mid/mid.h"

int mid() { return low() + 1; }

/*
 * Adds the two lower results: low() 1 plus mid() 2 gives 3.
 */
#include "top/top.h"

#include "low/low.h"
#include "mid/mid.h"

int top() { return low() + mid(); }

#include "blocks/lambda.h"

#include <cmath>

double lambdaMode(int qp) { return 0.85 * std::pow(2.0, (qp - 12) / 3.0); }

double lambdaMotion(int qp) { return std::sqrt(lambdaMode(qp)); }

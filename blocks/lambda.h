// The Lagrange multipliers of rate-constrained motion search: T. Wiegand,
// H. Schwarz, A. Joch, F. Kossentini and G. J. Sullivan, "Rate-constrained
// coder control and comparison of video coding standards", IEEE Trans. CSVT
// 13(7), 2003, pp. 688-703, with the factor of the H.264 reference
// encoder's lambda rule for P pictures:
//   lambda_mode   = 0.85 * 2^((QP - 12) / 3)
//   lambda_motion = sqrt(lambda_mode)   (for SAD and SATD distortion)
// in double precision (the reference encoder keeps a fixed-point copy; this
// program does not round).
#pragma once

inline constexpr int minQp = 0, maxQp = 51, defaultQp = 28;

double lambdaMode(int qp);
double lambdaMotion(int qp);

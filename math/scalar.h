// SPDX-License-Identifier: MIT
#pragma once

inline double sqr(const double& x) { return x * x; }

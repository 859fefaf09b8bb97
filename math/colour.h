// SPDX-License-Identifier: MIT
#pragma once

// Light values are left unbounded while shading; they are clamped only when
// the image bytes are made.
struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;

    Colour() = default;
    Colour(double red, double green, double blue) : r(red), g(green), b(blue) {}
    // Explicit so that a stray double never turns into a grey by accident.
    explicit Colour(double v) : r(v), g(v), b(v) {}
};

inline Colour operator*(const double& k, const Colour& c) {
    return Colour(k * c.r, k * c.g, k * c.b);
}

inline Colour operator*(const int& n, const Colour& c) { return static_cast<double>(n) * c; }

// Exactly black: all three components == 0.0 (a negative zero counts too).
inline bool isBlack(const Colour& c) { return c.r == 0.0 && c.g == 0.0 && c.b == 0.0; }

inline Colour& operator+=(Colour& c, const Colour& d) {
    c.r += d.r;
    c.g += d.g;
    c.b += d.b;
    return c;
}

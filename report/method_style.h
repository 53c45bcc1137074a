// How each method looks in the report's charts: a colour from a palette
// readable with the common colour-vision deficiencies (Okabe & Ito's eight,
// then Paul Tol's muted and vibrant sets), a marker shape of its own, and a dashed line
// for the window's pixel methods. Rows are keyed by method so a method keeps
// its look from report to report; a method the table does not name takes
// the first row no method of the report holds.
#pragma once

#include <string>
#include <vector>

struct MethodStyle {
    std::string colour; // a CSS colour
    std::string marker; // a shape name for markerElement
    bool dashed = false;
};

struct StyledMethod {
    std::string key;
    bool dashed = false; // the family drawn dashed
};

// The styles of a report's methods, in their order: all colours differ and
// all markers differ for up to styleRows methods.
std::vector<MethodStyle> methodStyles(const std::vector<StyledMethod>& methods);
extern const size_t styleRows;

// An SVG element of the marker centred at (cx, cy), radius about r, with
// attributes (e.g. class and data-*) and a child (the <title>) inside.
std::string markerElement(const std::string& marker, const std::string& colour, double cx, double cy, double r,
                          const std::string& attributes, const std::string& child);

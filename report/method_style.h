// How each method looks in the report's charts: a colour from a palette
// readable with the common colour-vision deficiencies (Okabe & Ito's eight,
// then Paul Tol's muted and vibrant sets), a marker shape of its own, and a dashed line
// for the window's pixel methods. Rows are keyed by method so a method keeps
// its look from report to report; a method the table does not name takes
// the first row no method of the report holds.
//
// The marker's fill says the method's family, the one thing every chart
// groups by: pixel methods filled, block searches open, dense flow tinted,
// the codec's vectors bold outlines, imported results dotted outlines. The
// family table here is the report's one list of families, in the order
// tables and charts group them.
#pragma once

#include <string>
#include <vector>

struct MethodStyle {
    std::string colour; // a CSS colour
    std::string marker; // a shape name for markerElement: shape, then the family's fill ("-open", ...)
    bool dashed = false;
};

struct StyledMethod {
    std::string key;
    bool dashed = false; // the family drawn dashed
    std::string family;  // a key of familyTable(); "" or unknown: filled when dashed, else open
};

// The styles of a report's methods, in their order: all colours differ and
// all (colour, marker) pairs differ for up to styleRows methods.
std::vector<MethodStyle> methodStyles(const std::vector<StyledMethod>& methods);
extern const size_t styleRows;

struct MethodFamilyRow {
    const char* key;   // as the registry's family names it: "pixel", "block", ...
    const char* title; // a group's heading, e.g. "block searches"
    const char* fill;  // the marker suffix of its methods: "", "-open", "-tint", "-bold", "-dot"
};
const std::vector<MethodFamilyRow>& familyTable();
// A family's place in familyTable (unknown families after every known one).
size_t familyRank(const std::string& family);
// Its heading; an unknown family's key as it is.
std::string familyTitle(const std::string& family);

// An SVG element of the marker centred at (cx, cy), radius about r, with
// attributes (e.g. class and data-*) and a child (the <title>) inside.
std::string markerElement(const std::string& marker, const std::string& colour, double cx, double cy, double r,
                          const std::string& attributes, const std::string& child);

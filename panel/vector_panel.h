// The vector panel: a 352 x 288 area with a blue outline on which every
// sample of a pass's field is drawn as a 1-pixel line and a 3-pixel dot. The
// window draws it on its canvas below Image1; the runner and the report draw
// it alone into a picture, with the same code and so the same pixels.
#pragma once

#include "core/vector_drawing.h"
#include "core/vector_field.h"
#include "graphics/graphics.h"

#include <QImage>
#include <QPoint>

// Offset of the panel's top edge below the top of Image1.
constexpr int panelOffsetY = 293;

// The empty panel with its top-left corner at origin: the blue 1-pixel pen
// and an outlined, form-coloured rectangle.
void clearVectorPanel(TCanvas& canvas, QPoint origin);

// A 1-pixel line from the pen position to the panel point (x, y), then a
// 3-pixel dot there.
void drawVector(TCanvas& canvas, QPoint origin, int x, int y);

// Every sample of field in order: the pen moves to where its vector starts,
// and a sample that was drawn gets its vector.
void drawField(TCanvas& canvas, QPoint origin, const VectorField& field, VectorDrawing drawing);

// The panel of field alone, as the window shows it: 352 x 288, the blue
// outline, the lines and dots on the form colour.
QImage renderVectorPanel(const VectorField& field, VectorDrawing drawing);

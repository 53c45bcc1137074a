// Every picture of a pass the program draws, one row each. The window's 檢視
// menu and its second panel, and the report's pictures, find views only here:
// a new view is its drawing file and its row.
#pragma once

#include "core/flow_truth.h"
#include "core/luma_plane.h"
#include "core/vector_drawing.h"
#include "core/vector_field.h"

#include <QImage>

#include <span>
#include <string>
#include <string_view>
#include <utility>

// What a view is drawn from: a pass's field on frames T and T + 1, drawn
// width x height with frame pixel (x, y) at (x, y).
struct ViewInput {
    const VectorField& field;
    LumaView lumaT;
    LumaView lumaT1;
    int width = 0;
    int height = 0;
    // The length the colours and arrows scale to, px (the run's or the
    // report's; 0: the field's own robust scale).
    double scale = 0;
    // How the method's vectors are drawn on the vector panel.
    VectorDrawing drawing = VectorDrawing::fromSampleToMatch;
    // The known motion of frame T's pixels, where the input has it.
    const FlowTruth* truth = nullptr;
    // Screen pixels per frame pixel where the picture is shown (the report
    // shows its pictures smaller): the arrows' grid and strokes follow it.
    double display = 1;
};

struct ViewRow {
    // Names its pictures: KEY-METHOD.png beside a report.
    const char* key;
    // The item of the 檢視 menu and the caption of the report's figure.
    const char* title;
    // Chosen in the 檢視 menu to fill the window's second panel.
    bool onPanel;
    // Pictured for every method in the report.
    bool inReport;
    QImage (*draw)(const ViewInput& input);
    // The two lines under the second panel: what it shows, and the key to it
    // (without the truth a view that needs it says so).
    std::pair<std::string, std::string> (*panelLines)(const ViewInput& input);
    // How to read it, a sentence of HTML before the report's pictures ("" for none).
    const char* reportKey;
    // Drawn from the truth: without one it shows nothing.
    bool needsTruth = false;
    // A picture of the truth alone, the same for every method: the report
    // shows it once per sequence, beside the methods' rows.
    bool ofTruth = false;
    // The hover text of the second panel at frame pixel (x, y), added to the
    // nearest sample's values; null: those values alone.
    std::string (*hover)(const ViewInput& input, int x, int y) = nullptr;
    // A picture of the truth: the key of the methods' view it sits above in
    // the report, to be compared with ("" for none).
    const char* above = "";
};

// In the menu's order and the order of a report's pictures.
std::span<const ViewRow> viewTable();
const ViewRow* findView(std::string_view key);

// The file of methodKey's picture of view beside a report, e.g.
// "flow-colours-ds.png".
std::string pictureFileName(const ViewRow& view, const std::string& methodKey);

// The second panel below Image2: one view of the last pass, chosen in the
// "檢視" menu, drawn once per pass into Image3's retained picture; and the
// values on hover over either panel.
#pragma once

#include <QImage>

#include <span>
#include <string>
#include <utility>

class Run;
class TMenuItem;
class TForm1;

enum class PanelView { predictionError, flowColours, vectorsOnFrame };

struct PanelViewEntry {
    PanelView view;
    TMenuItem* TForm1::*menuItem;
    // The view of the run's last pass, panel-sized, at the run's view scale.
    QImage (*render)(const Run& run, double scale);
    // The two lines under the panel: what it shows, and the key to it.
    std::pair<std::string, std::string> (*caption)(const Run& run, double scale);
};

// The views in their menu order.
std::span<const PanelViewEntry> panelViews();

// The view the panel shows (the session's choice; Prediction error at first).
PanelView chosenPanelView();
// Makes view the choice, checks its menu item and redraws the panel from the
// last pass at once.
void choosePanelView(PanelView view);

// Draws the chosen view of the last pass into Image3, only while the form is
// on screen (a form nobody sees does not pay for the views) and once a pass
// has completed.
void drawViewPanel();

// The run's view scale (WindowSession::viewScale), fixed now if the run has
// none yet; 0 before a pass.
double runViewScale();
// Asks for the scale (0: automatic); it holds from the next run on, and for
// the run under way from now.
void chooseViewScale();

// The tooltip for client point (x, y): the values of the last pass's sample
// nearest to the frame pixel under it when (x, y) is on the vector panel or
// on the second panel; empty elsewhere or before a pass.
std::string panelHoverText(int x, int y);

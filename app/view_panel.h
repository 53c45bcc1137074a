// The second panel below Image2: one view of the last pass, chosen in the
// "檢視" menu, drawn once per pass into Image3's retained picture; and the
// values on hover over either panel. The views are the rows of the view
// table (views/view_table.h) that the panel shows.
#pragma once

#include "views/view_table.h"

#include <span>
#include <string>

struct ViewEntry;
class Run;

// What the second panel draws of run's last pass at scale.
ViewInput shownInput(const Run& run, double scale);

// The views in their menu order, with their items (TForm1::Views).
std::span<const ViewEntry> panelViews();

// The view the panel shows (the session's choice; the menu's first at first).
const ViewRow& chosenPanelView();
// Makes view (a row the panel shows) the choice, checks its menu item and
// redraws the panel from the last pass at once.
void choosePanelView(const ViewRow& view);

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
// on the second panel (with the chosen view's own values of the pixel, where
// it has them); empty elsewhere or before a pass.
std::string panelHoverText(int x, int y);

// The main form: the two frames, the count box, the statistic and quality
// labels, the menu of the methods, the open-file dialog, one timer per
// method, and the second panel with its menu of views.
#pragma once

#include "presentation/labels.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/timers.h"

#include <vector>

struct MethodRow;
struct ViewRow;
struct WindowSession;

// What the window adds to a method of the registry: its menu item, whose
// command starts a run, and its timer, whose tick runs a pass.
struct MethodEntry {
    const MethodRow* row;
    TMenuItem* menuItem;
    TTimer* timer;
};

// A view of the view table on the second panel, and its radio item in 檢視,
// whose command shows it.
struct ViewEntry {
    const ViewRow* row;
    TMenuItem* menuItem;
};

// How good the last pass's vectors are, and the run's mean: prediction
// PSNR, zero-motion PSNR, their difference, mean end-point error and the
// share of outliers at the samples, and dense EPE and Fl-all over every pixel
// (the last four with known motion).
struct QualityLabels {
    static constexpr int rows = qualityRows;
    TLabel* heading[2];
    TLabel* caption[rows];
    TLabel* last[rows];
    TLabel* mean[rows];
};

class TForm1 : public TForm {
public:
    TImage* Image1;
    TEdit* Edit1;
    TOpenDialog* OpenDialog1;
    TTimer* Timer1;
    TLabel* Label1;
    TLabel* Label2;
    TMainMenu* MainMenu1;
    TMenuItem* N1;
    TMenuItem* RAW1;
    TMenuItem* BMP1;
    TTimer* Timer2;
    TImage* Image2;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label9;
    TLabel* Label10;
    TTimer* Timer3;
    TMenuItem* Full1;
    TLabel* Label8;
    TTimer* Timer4;
    TMenuItem* OpticalFlow1;
    TLabel* Label11;
    TLabel* Label12;
    TLabel* Label13;
    TLabel* Label14;
    TLabel* Label15;
    TLabel* Label17;
    TLabel* Label18;
    TLabel* Label19;
    TLabel* Label20;
    QualityLabels Quality;
    // The block searches of the method registry, after a separator: a menu
    // item and a timer each, made in a loop (Methods).
    TMenuItem* N2;
    // The second panel below Image2 and the "檢視" menu choosing its view.
    TImage* Image3;
    // Videos fitted to 352 x 288 instead of read from their top-left corner.
    TMenuItem* N4;
    TMenuItem* FitVideos1;
    // The block searches choose the candidate nearest (0, 0) among equal costs.
    TMenuItem* CentreTies1;
    // The block searches refined to half or quarter pixels (neither: whole pixels).
    TMenuItem* N6;
    TMenuItem* HalfPixel1;
    TMenuItem* QuarterPixel1;
    // The block searches' block size (a choice of three), search range and
    // matching direction, from the next run on.
    TMenuItem* N7;
    TMenuItem* BlockSize1;
    std::vector<TMenuItem*> BlockSizes; // 8 × 8, 16 × 16, 32 × 32
    TMenuItem* Partitions1;
    std::vector<TMenuItem*> PartitionItems; // 16 × 16 only, down to 8 × 8, down to 4 × 4
    TMenuItem* SearchRange1;
    TMenuItem* Forward1;
    TMenuItem* N8;
    TMenuItem* HsAlpha1;
    TMenuItem* HsIterations1;
    TMenuItem* N3;
    // Under the second panel: what it shows, at which scale, and the key to
    // its colours; and the 檢視 item that sets the scale.
    TLabel* ViewCaption;
    TLabel* ViewLegend;
    TMenuItem* N5;
    TMenuItem* ViewScale1;

    void Timer1Timer(TObject* Sender);
    void NTSSClick(TObject* Sender);
    void TSSClick(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void Full1Click(TObject* Sender);
    void Timer3Timer(TObject* Sender);
    void Timer4Timer(TObject* Sender);
    void OpticalFlow1Click(TObject* Sender);
    void FitVideos1Click(TObject* Sender);
    void CentreTies1Click(TObject* Sender);
    void HalfPixel1Click(TObject* Sender);
    void QuarterPixel1Click(TObject* Sender);
    void SearchRange1Click(TObject* Sender);
    void Forward1Click(TObject* Sender);
    void HsAlpha1Click(TObject* Sender);
    void HsIterations1Click(TObject* Sender);
    void ViewScale1Click(TObject* Sender);
    void FormMouseMove(TObject* Sender, int X, int Y);

    // The window's side of every method of the registry, in its order.
    std::vector<MethodEntry> Methods;
    // The 檢視 item of every view of the view table the second panel shows,
    // in its order (before the scale item).
    std::vector<ViewEntry> Views;
    // The sequence the runs read, the current run and the view chosen.
    WindowSession* Session;

    explicit TForm1(TComponent* Owner);
    ~TForm1() override;
};

extern TForm1* Form1;

// The main form's stored layout and its construction.
#include "app/Unit1.h"

#include "app/block_options.h"
#include "app/method_table.h"
#include "app/run_control.h"
#include "app/window_session.h"
#include "presentation/labels.h"
#include "engine/method_registry.h"
#include "panel/vector_panel.h"
#include "views/view_table.h"

TForm1* Form1 = nullptr;

namespace {

// Outer window: the client layout below is at 96 dpi; the frame and menu bar
// are the desktop's own. The client range reaches the bottom of Label7
// (992 + 13), which gives the vertical scroll bar.
constexpr QRect formOuter(204, 107, 774, 630);
constexpr QSize clientRange(728, 1005);

} // namespace

TForm1::TForm1(TComponent* /*Owner*/) : TForm("Form1", formOuter, clientRange), Session(new WindowSession)
{
    auto handler = [this](void (TForm1::*method)(TObject*)) {
        return [this, method](TObject* sender) { (this->*method)(sender); };
    };
    // The captions a run's labels may later set start as the label model says.
    const LabelModel startupCaptions = startupLabels();
    auto startup = [&](LabelId id) { return startupCaptions.caption(id)->c_str(); };
    auto label = [this](int left, int top, const char* caption) {
        TLabel* l = new TLabel(this, left, top, caption);
        return l;
    };

    Image1 = new TImage(this, {16, 72, 352, 288});
    Edit1 = new TEdit(this, {72, 0, 33, 21}, "0");
    OpenDialog1 = new TOpenDialog(this, this);
    OpenDialog1->SetFilters({"Frames and videos (*.bmp *.y4m *.yuv *.mp4 *.mkv *.avi *.mov *.webm)", "All files (*)"});
    Timer1 = new TTimer(this, handler(&TForm1::Timer1Timer), false);
    Label1 = label(24, 8, " 開起至 ");
    Label2 = label(112, 8, "張  ");
    MainMenu1 = new TMainMenu(this);
    N1 = new TMenuItem(this, "演算法");
    RAW1 = new TMenuItem(this, "NTSS", handler(&TForm1::NTSSClick));
    BMP1 = new TMenuItem(this, "TSS", handler(&TForm1::TSSClick));
    Timer2 = new TTimer(this, handler(&TForm1::Timer2Timer));
    Image2 = new TImage(this, {376, 72, 352, 288});
    Label5 = label(8, 56, startup(LabelId::label5));
    Label6 = label(376, 56, startup(LabelId::label6));
    Label7 = label(72, 992, "");
    Label9 = label(248, 8, startup(LabelId::label9));
    Label10 = label(152, 32, "Distance per frame: ");
    Timer3 = new TTimer(this, handler(&TForm1::Timer3Timer));
    Full1 = new TMenuItem(this, "Full Search", handler(&TForm1::Full1Click));
    Label8 = label(152, 8, " Search frequency: ");
    Timer4 = new TTimer(this, handler(&TForm1::Timer4Timer));
    OpticalFlow1 = new TMenuItem(this, "Optical Flow", handler(&TForm1::OpticalFlow1Click));
    Label11 = label(384, 32, " Average Distance ");
    Label12 = label(528, 32, startup(LabelId::label12));
    Label13 = label(384, 8, " Average Search  Frequency ");
    Label14 = label(528, 8, startup(LabelId::label14));
    Label15 = label(248, 32, startup(LabelId::label15));
    Label17 = label(704, 8, startup(LabelId::label17));
    Label18 = label(704, 32, startup(LabelId::label18));
    Label19 = label(640, 8, " center  ");
    Label20 = label(640, 32, " noncenter");

    // The quality of the vectors, in the free area at the foot of the right
    // column (the area between it and Image2 is kept for pictures).
    std::vector<const char*> qualityCaptions;
    for (const Measure& m : measures())
        if (m.windowCaption) qualityCaptions.push_back(m.windowCaption);
    Quality.heading[0] = label(536, 692, "last pass");
    Quality.heading[1] = label(632, 692, "run mean");
    for (int row = 0; row < QualityLabels::rows; ++row) {
        const int top = 716 + 24 * row;
        Quality.caption[row] = label(384, top, qualityCaptions[row]);
        Quality.last[row] = label(536, top, startup(qualityLast(row)));
        Quality.mean[row] = label(632, top, startup(qualityMean(row)));
    }

    N2 = new TMenuItem(this, "-");
    N1->Add(RAW1);
    N1->Add(BMP1);
    N1->Add(Full1);
    N1->Add(OpticalFlow1);
    N1->Add(N2);
    // Every method of the registry: the named ones with their own items and
    // timers, the others (the block searches) each with an item and a timer
    // made here, in the registry's order after the separator.
    for (const MethodRow& row : methodRegistry()) {
        const NamedMethod* own = nullptr;
        for (const NamedMethod& n : namedMethods())
            if (std::string_view(n.key) == row.key) own = &n;
        if (own) {
            Methods.push_back({&row, this->*own->menuItem, this->*own->timer});
            continue;
        }
        // The dense flow methods and the codec's vectors after separators of their own.
        if ((row.family == MethodFamily::dense || row.family == MethodFamily::codec) &&
            Methods.back().row->family != row.family)
            N1->Add(new TMenuItem(this, "-"));
        const size_t index = Methods.size();
        TMenuItem* item = new TMenuItem(this, row.menuCaption, [this, index](TObject*) { startRun(Methods[index]); });
        TTimer* timer = new TTimer(this, [this, index](TObject*) { tick(Methods[index]); });
        N1->Add(item);
        Methods.push_back({&row, item, timer});
    }
    N4 = new TMenuItem(this, "-");
    FitVideos1 = new TMenuItem(this, "Fit videos to 352×288", handler(&TForm1::FitVideos1Click));
    CentreTies1 = new TMenuItem(this, "Ties to the centre", handler(&TForm1::CentreTies1Click));
    N1->Add(N4);
    N1->Add(FitVideos1);
    N1->Add(CentreTies1);
    N6 = new TMenuItem(this, "-");
    HalfPixel1 = new TMenuItem(this, "½ pixel", handler(&TForm1::HalfPixel1Click));
    QuarterPixel1 = new TMenuItem(this, "¼ pixel", handler(&TForm1::QuarterPixel1Click));
    N1->Add(N6);
    N1->Add(HalfPixel1);
    N1->Add(QuarterPixel1);
    N7 = new TMenuItem(this, "-");
    BlockSize1 = new TMenuItem(this, "Block size");
    for (const BlockSizeChoice& choice : blockSizeChoices()) {
        TMenuItem* item = new TMenuItem(this, choice.caption, [this, &choice](TObject*) { chooseBlockSize(choice); });
        item->SetRadioItem(true);
        item->SetChecked(choice.side == Session->runOptions.block.block);
        BlockSize1->Add(item);
        BlockSizes.push_back(item);
    }
    Partitions1 = new TMenuItem(this, "Partitions");
    for (const PartitionChoice& choice : partitionChoices()) {
        TMenuItem* item = new TMenuItem(this, choice.caption, [&choice](TObject*) { choosePartitions(choice); });
        item->SetRadioItem(true);
        item->SetChecked(choice.smallest == Session->runOptions.block.partitions);
        Partitions1->Add(item);
        PartitionItems.push_back(item);
    }
    SearchRange1 = new TMenuItem(this, "Search range…", handler(&TForm1::SearchRange1Click));
    Forward1 = new TMenuItem(this, "Match the blocks of T in T + 1", handler(&TForm1::Forward1Click));
    N1->Add(N7);
    N1->Add(BlockSize1);
    N1->Add(Partitions1);
    N1->Add(SearchRange1);
    N1->Add(Forward1);
    N8 = new TMenuItem(this, "-");
    HsAlpha1 = new TMenuItem(this, "Horn-Schunck α…", handler(&TForm1::HsAlpha1Click));
    HsIterations1 = new TMenuItem(this, "Horn-Schunck iterations…", handler(&TForm1::HsIterations1Click));
    N1->Add(N8);
    N1->Add(HsAlpha1);
    N1->Add(HsIterations1);
    MainMenu1->Add(N1);

    // The second panel, level with the vector panel below Image1.
    Image3 = new TImage(this, {376, 72 + panelOffsetY, 352, 288});
    N3 = new TMenuItem(this, "檢視");
    // Every view of the table that the panel shows, in its order; the first
    // is shown until another is chosen.
    for (const ViewRow& view : viewTable()) {
        if (!view.onPanel) continue;
        TMenuItem* item = new TMenuItem(this, view.title, [&view](TObject*) { choosePanelView(view); });
        item->SetRadioItem(true);
        N3->Add(item);
        Views.push_back({&view, item});
    }
    Views.front().menuItem->SetChecked(true);
    Session->view = Views.front().row;
    N5 = new TMenuItem(this, "-");
    ViewScale1 = new TMenuItem(this, "Arrow and colour scale…", handler(&TForm1::ViewScale1Click));
    N3->Add(N5);
    N3->Add(ViewScale1);
    MainMenu1->Add(N3);
    ViewCaption = label(376, 658, "");
    ViewLegend = label(376, 673, "");
    SetStatusText("Choose a method in 演算法; the count of frame pairs goes in the box.");
    SetMenu(MainMenu1);
    SetOnMouseMove([this](TObject* sender, int x, int y) { FormMouseMove(sender, x, y); });

    // Constructor body.
    SetDoubleBuffered(true);
    for (const MethodEntry& m : Methods) m.timer->SetEnabled(false);
}

TForm1::~TForm1() { delete Session; }

// The main form's stored layout and its construction.
#include "app/Unit1.h"

#include "store/run_state.h"


TForm1* Form1 = nullptr;

namespace {

// The unit's initialisation: the work store exists before any window.
struct Unit1Initialisation {
    static inline int counter = 0;
    Unit1Initialisation()
    {
        if (counter++ == 0) allocateWorkStore();
    }
    ~Unit1Initialisation() { --counter; }
} unit1Initialisation;

// Outer window: the client layout below is at 96 dpi; the frame and menu bar
// are the desktop's own. The client range reaches the bottom of Label7
// (992 + 13), which gives the vertical scroll bar.
constexpr QRect formOuter(204, 107, 774, 630);
constexpr QSize clientRange(728, 1005);

} // namespace

TForm1::TForm1(TComponent* /*Owner*/) : TForm("Form1", formOuter, clientRange)
{
    auto handler = [this](void (TForm1::*method)(TObject*)) {
        return [this, method](TObject* sender) { (this->*method)(sender); };
    };
    auto label = [this](int left, int top, const char* caption) {
        TLabel* l = new TLabel(this, left, top, caption);
        return l;
    };

    Image1 = new TImage(this, {16, 72, 352, 288});
    Edit1 = new TEdit(this, {72, 0, 33, 21}, "0");
    OpenDialog1 = new TOpenDialog(this, this);
    Timer1 = new TTimer(this, handler(&TForm1::Timer1Timer), false);
    Label1 = label(24, 8, " 開起至 ");
    Label2 = label(112, 8, "張  ");
    MainMenu1 = new TMainMenu(this);
    N1 = new TMenuItem(this, "演算法");
    RAW1 = new TMenuItem(this, "NTSS", handler(&TForm1::NTSSClick));
    BMP1 = new TMenuItem(this, "TSS", handler(&TForm1::TSSClick));
    Timer2 = new TTimer(this, handler(&TForm1::Timer2Timer));
    Image2 = new TImage(this, {376, 72, 352, 288});
    Label5 = label(8, 56, "   (T)  Image   ");
    Label6 = label(376, 56, "   (T+1)  Image   ");
    Label7 = label(72, 992, "");
    Label9 = label(248, 8, " 0.0 ");
    Label10 = label(152, 32, "Distance per frame: ");
    Timer3 = new TTimer(this, handler(&TForm1::Timer3Timer));
    Full1 = new TMenuItem(this, "Full Search", handler(&TForm1::Full1Click));
    Label8 = label(152, 8, " Search frequency: ");
    Timer4 = new TTimer(this, handler(&TForm1::Timer4Timer));
    OpticalFlow1 = new TMenuItem(this, "Optical Flow", handler(&TForm1::OpticalFlow1Click));
    Label11 = label(384, 32, " Average Distance ");
    Label12 = label(528, 32, " 0.0  ");
    Label13 = label(384, 8, " Average Search  Frequency ");
    Label14 = label(528, 8, " 0.0  ");
    Label15 = label(248, 32, " 0.0 ");
    Label17 = label(704, 8, "0.0");
    Label18 = label(704, 32, "0.0");
    Label19 = label(640, 8, " center  ");
    Label20 = label(640, 32, " noncenter");

    N1->Add(RAW1);
    N1->Add(BMP1);
    N1->Add(Full1);
    N1->Add(OpticalFlow1);
    MainMenu1->Add(N1);
    SetMenu(MainMenu1);

    // Constructor body.
    SetDoubleBuffered(true);
    Timer1->SetEnabled(false);
    Timer2->SetEnabled(false);
    Timer3->SetEnabled(false);
    Timer4->SetEnabled(false);
}

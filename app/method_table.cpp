#include "app/method_table.h"

namespace {
const MethodEntry entries[] = {
    {MethodKind::ntss, "ntss", "NTSS", &TForm1::RAW1, &TForm1::NTSSClick, &TForm1::Timer1, &TForm1::Timer1Timer, true, true},
    {MethodKind::tss, "tss", "TSS", &TForm1::BMP1, &TForm1::TSSClick, &TForm1::Timer2, &TForm1::Timer2Timer, true, true},
    {MethodKind::fullSearch, "full", "Full Search", &TForm1::Full1, &TForm1::Full1Click, &TForm1::Timer3, &TForm1::Timer3Timer, false, true},
    {MethodKind::opticalFlow, "flow", "Optical Flow", &TForm1::OpticalFlow1, &TForm1::OpticalFlow1Click,
     &TForm1::Timer4, &TForm1::Timer4Timer,
     false, false},
};
} // namespace

std::span<const MethodEntry> methodTable() { return entries; }

const MethodEntry* findMethod(const std::string& key)
{
    for (const MethodEntry& e : entries)
        if (key == e.key) return &e;
    return nullptr;
}

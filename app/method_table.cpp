#include "app/method_table.h"

namespace {
// clang-format off
const NamedMethod named[] = {
    {"ntss", &TForm1::RAW1,         &TForm1::NTSSClick,         &TForm1::Timer1, &TForm1::Timer1Timer},
    {"tss",  &TForm1::BMP1,         &TForm1::TSSClick,          &TForm1::Timer2, &TForm1::Timer2Timer},
    {"full", &TForm1::Full1,        &TForm1::Full1Click,        &TForm1::Timer3, &TForm1::Timer3Timer},
    {"flow", &TForm1::OpticalFlow1, &TForm1::OpticalFlow1Click, &TForm1::Timer4, &TForm1::Timer4Timer},
};
// clang-format on
} // namespace

std::span<const MethodEntry> methodTable() { return Form1->Methods; }

const MethodEntry* findMethod(std::string_view key)
{
    for (const MethodEntry& e : Form1->Methods)
        if (key == e.row->key) return &e;
    return nullptr;
}

std::span<const NamedMethod> namedMethods() { return named; }

#include "app/method_table.h"

namespace {
// clang-format off
const NamedMethod named[] = {
    {"ntss", &TForm1::RAW1,         &TForm1::Timer1},
    {"tss",  &TForm1::BMP1,         &TForm1::Timer2},
    {"full", &TForm1::Full1,        &TForm1::Timer3},
    {"flow", &TForm1::OpticalFlow1, &TForm1::Timer4},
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

// The four methods as the front ends see them: menu command, timer, tick, and
// which statistics each keeps. The runner drives methods only through this.
#pragma once

#include "app/Unit1.h"
#include "app/run_control.h"

#include <span>

struct MethodEntry {
    MethodKind kind;
    const char* key;     // runner name: ntss, tss, full, flow
    const char* caption; // menu caption
    TMenuItem* TForm1::*menuItem;
    void (TForm1::*command)(TObject*);
    TTimer* TForm1::*timer;
    void (TForm1::*tick)(TObject*);
    bool keepsStatistics; // search frequency, distance and their averages
    bool keepsCounts;     // center and noncenter
};

std::span<const MethodEntry> methodTable();
const MethodEntry* findMethod(const std::string& key);

// The window's side of the registry's methods (TForm1::Methods): a menu item
// and a timer each; the four pixel methods keep their named items, timers
// and handlers.
#pragma once

#include "app/Unit1.h"
#include "engine/method_registry.h"

#include <span>
#include <string_view>

std::span<const MethodEntry> methodTable();
const MethodEntry* findMethod(std::string_view key);

// The menu item and timer of the methods the form names itself (their
// handlers are the form's own, NTSSClick, Timer1Timer, ...).
struct NamedMethod {
    const char* key;
    TMenuItem* TForm1::*menuItem;
    TTimer* TForm1::*timer;
};
std::span<const NamedMethod> namedMethods();

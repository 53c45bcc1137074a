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

// The menu item, timer and handlers of the methods the form names itself.
struct NamedMethod {
    const char* key;
    TMenuItem* TForm1::*menuItem;
    void (TForm1::*command)(TObject*);
    TTimer* TForm1::*timer;
    void (TForm1::*tick)(TObject*);
};
std::span<const NamedMethod> namedMethods();

// The window program's entry.
#include "app/Unit1.h"
#include "core/conversions.h"

#include <QLocale>

int main()
{
    try {
        Application->Initialize();
        // The window shows numbers with the user's decimal separator.
        DecimalSeparator = QLocale::system().decimalPoint().at(0).toLatin1();
        if (DecimalSeparator == 0) DecimalSeparator = '.';
        Application->CreateForm(&Form1);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    } catch (...) {
        Application->ShowException(Exception(""));
    }
    return 0;
}

// The window program's entry.
#include "app/Unit1.h"
#include "app/window_session.h"

#include <QLocale>

int main()
{
    try {
        Application->Initialize();
        Application->CreateForm(&Form1);
        // The window shows numbers with the user's decimal separator.
        const char separator = QLocale::system().decimalPoint().at(0).toLatin1();
        Form1->Session->decimalSeparator = separator ? separator : '.';
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    } catch (...) {
        Application->ShowException(Exception(""));
    }
    return 0;
}

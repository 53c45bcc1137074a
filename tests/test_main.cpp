// Every test process starts the program as the entry does, without the event
// loop: work store, application, main form. No test waits for a person.
#include "app/Unit1.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    Application->Initialize();
    Application->CreateForm(&Form1);
    return RUN_ALL_TESTS();
}

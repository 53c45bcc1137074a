#include "panel/pass_observer.h"

PassObserver* passObserver = nullptr;

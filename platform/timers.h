// A timer that calls its OnTimer handler every Interval milliseconds while it
// is enabled. A tick that takes longer than the interval delays the next one;
// missed ticks are not queued.
#pragma once

#include "platform/forms.h"

#include <QPointer>

class QTimer;

class TTimer : public TComponent {
public:
    TTimer(TComponent* owner, TNotifyEvent onTimer, bool enabled = true);
    ~TTimer() override;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    // One tick, as the event loop would deliver it.
    void Fire();

private:
    void update();
    TNotifyEvent onTimer_;
    bool enabled_;
    int interval_ = 1000;
    QTimer* timer_;
};

// The application object: start-up, the event loop, and the display of
// errors that escape a command or a tick.
#pragma once

#include "core/exceptions.h"

#include <functional>
#include <memory>
#include <string>

class QApplication;
class QMessageBox;
class QWidget;

// Decides when an error is shown: at once, one report at a time, and not
// again while the same error merely repeats (a failing tick every 10 ms).
// A report belongs to the handler that raised it: when that handler next
// runs to its end, the cause is gone and the report is taken off the screen.
// A dismissed error is shown again only once its cause has changed: its
// handler ran to its end, or StartOver said a new attempt begins. Other
// handlers running to their end (mouse moves, hovers) change nothing of it.
class ErrorReporter {
public:
    // The handler (a timer, a menu item) an error escaped from; nullptr when
    // it came from no handler.
    using Source = const void*;
    struct Presenter {
        std::function<void(const std::string&)> show;   // pop up, or change the text shown
        std::function<bool()> visible;                  // still on screen?
        std::function<void()> close;                    // take it off the screen
    };
    explicit ErrorReporter(Presenter presenter) : presenter_(std::move(presenter)) {}
    void Report(const std::string& message, Source raisedBy = nullptr);
    void HandlerSucceeded(Source handler = nullptr);
    // A new attempt (a run started over): errors already dismissed may be
    // shown again when it meets them.
    void StartOver() { lastShown_.clear(); }

private:
    Presenter presenter_;
    std::string lastShown_; // not shown again once dismissed, until its cause changes
    std::string onScreen_;  // the text of the report while it may be on screen
    Source raisedBy_ = nullptr;
    bool open_ = false;     // a report is up and its handler has not succeeded since
};

class TApplication {
public:
    TApplication();
    ~TApplication();
    void Initialize();
    template <class F>
    void CreateForm(F** reference)
    {
        F* form = new F(nullptr);
        *reference = form;
        if (!showMainForm_) {
            showMainForm_ = [form] { form->Show(); };
            mainWindow_ = [form]() -> QWidget* { return form->Window(); };
        }
    }
    // Shows the main form and handles events until it is closed.
    void Run();
    void ShowException(const Exception& e);

    // Runs one event handler of source (the timer or menu item) the way the
    // event loop does: an error that escapes it is shown and the loop goes
    // on; running to its end closes a report that source raised.
    void Dispatch(const void* source, const std::function<void()>& handler);
    // Whether the message box is on screen, and its text.
    bool ErrorBoxShown() const;
    std::string ErrorBoxText() const;

    // Where error messages go; the default is a message box.
    using ErrorSink = std::function<void(const std::string&)>;
    void SetErrorSink(ErrorSink sink) { sink_ = std::move(sink); }
    ErrorReporter* Reporter() { return reporter_.get(); }

private:
    void report(const Exception& e, const void* source);

    std::unique_ptr<QApplication> qapp_;
    // The first form made, shown by Run and parent of the message box (the
    // forms sit above the application, which knows them only so).
    std::function<void()> showMainForm_;
    std::function<QWidget*()> mainWindow_;
    std::unique_ptr<ErrorReporter> reporter_;
    ErrorSink sink_;
    QMessageBox* box_ = nullptr;
};

extern TApplication* Application;

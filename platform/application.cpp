#include "platform/application.h"

#include "platform/forms.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QThread>

TApplication* Application = new TApplication;

void ErrorReporter::Report(const std::string& message)
{
    if (presenter_.visible && presenter_.visible()) {
        if (message != lastShown_) presenter_.show(message);
        lastShown_ = message;
        return;
    }
    if (message == lastShown_) return; // dismissed, and nothing has gone right since
    lastShown_ = message;
    presenter_.show(message);
}

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    if (qapp_) return;
    static int argc = 1;
    static char name[] = "mecompare";
    static char* argv[] = {name, nullptr};
    qapp_ = std::make_unique<QApplication>(argc, argv);
    reporter_ = std::make_unique<ErrorReporter>(ErrorReporter::Presenter{
        [this](const std::string& message) {
            if (sink_) {
                sink_(message);
                return;
            }
            if (!box_) {
                box_ = new QMessageBox(QMessageBox::Critical, "mecompare", QString(), QMessageBox::Ok,
                                       mainForm_ ? mainForm_->Window() : nullptr);
                box_->setModal(false);
            }
            box_->setText(QString::fromStdString(message));
            box_->show();
            box_->raise();
        },
        [this] { return !sink_ && box_ && box_->isVisible(); }});
}

void TApplication::Run()
{
    if (mainForm_) mainForm_->Show();
    qapp_->exec();
}

void TApplication::ShowException(const Exception& e)
{
    if (!sink_ && qapp_ && QThread::currentThread()->loopLevel() == 0) {
        // Outside the event loop (start-up or shutdown): nobody would see a
        // box that does not wait.
        QMessageBox::critical(nullptr, "mecompare", QString::fromStdString(e.Message()));
        return;
    }
    if (reporter_)
        reporter_->Report(e.Message());
    else if (sink_)
        sink_(e.Message());
}

void TApplication::Dispatch(const std::function<void()>& handler)
{
    try {
        handler();
        if (reporter_) reporter_->HandlerSucceeded();
    } catch (const Exception& e) {
        ShowException(e);
    } catch (const std::exception& e) {
        ShowException(Exception(e.what()));
    }
}

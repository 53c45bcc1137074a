#include "platform/application.h"


#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QThread>

TApplication* Application = new TApplication;

void ErrorReporter::Report(const std::string& message, Source raisedBy)
{
    const bool onScreen = presenter_.visible && presenter_.visible();
    if (!onScreen && message == lastShown_) return; // dismissed, and nothing has gone right since
    if (!onScreen || message != onScreen_) presenter_.show(message);
    lastShown_ = onScreen_ = message;
    raisedBy_ = raisedBy;
    open_ = true;
}

void ErrorReporter::HandlerSucceeded(Source handler)
{
    if (handler != raisedBy_) return; // another handler: the cause may still be there
    lastShown_.clear();
    if (!open_) return;
    open_ = false;
    onScreen_.clear();
    if (presenter_.close) presenter_.close();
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
                                       mainWindow_ ? mainWindow_() : nullptr);
                box_->setModal(false);
            }
            box_->setText(QString::fromStdString(message));
            box_->show();
            box_->raise();
        },
        [this] { return !sink_ && box_ && box_->isVisible(); },
        [this] {
            if (box_) box_->hide();
        }});
}

void TApplication::Run()
{
    if (showMainForm_) showMainForm_();
    qapp_->exec();
}

void TApplication::ShowException(const Exception& e) { report(e, nullptr); }

void TApplication::report(const Exception& e, const void* source)
{
    if (!sink_ && qapp_ && QThread::currentThread()->loopLevel() == 0) {
        // Outside the event loop (start-up or shutdown): nobody would see a
        // box that does not wait.
        QMessageBox::critical(nullptr, "mecompare", QString::fromStdString(e.Message()));
        return;
    }
    if (reporter_)
        reporter_->Report(e.Message(), source);
    else if (sink_)
        sink_(e.Message());
}

void TApplication::Dispatch(const void* source, const std::function<void()>& handler)
{
    try {
        handler();
        if (reporter_) reporter_->HandlerSucceeded(source);
    } catch (const Exception& e) {
        report(e, source);
    } catch (const std::exception& e) {
        report(Exception(e.what()), source);
    }
}

bool TApplication::ErrorBoxShown() const { return box_ && box_->isVisible(); }

std::string TApplication::ErrorBoxText() const { return box_ ? box_->text().toStdString() : std::string(); }

#include "platform/dialogs.h"

#include <algorithm>

#include "core/exceptions.h"

#include <QInputDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>

namespace {

TOpenDialog::AnswerHook answerHook;

// A file dialog that also takes a folder: one selected in the list or typed
// into the name box, then Open. Double-clicking a folder still opens it. Qt's
// own dialog, not the desktop's, so that this works the same everywhere.
class FileOrFolderDialog : public QFileDialog {
public:
    explicit FileOrFolderDialog(QWidget* parent) : QFileDialog(parent)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setFileMode(QFileDialog::ExistingFile);
        setLabelText(QFileDialog::FileName, "File or folder:");
        // Qt would open in the folder it last showed, which need not be the
        // one a typed path made current since.
        setDirectory(QDir::currentPath());
    }

    QString Chosen() const { return chosen_; }

protected:
    void accept() override
    {
        const QStringList files = selectedFiles();
        const QLineEdit* name = findChild<QLineEdit*>("fileNameEdit");
        const bool up = name && name->text() == ".."; // Qt's way up a level
        if (files.size() == 1 && !up && QFileInfo(files.first()).isDir()) {
            chosen_ = files.first();
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
        if (result() == QDialog::Accepted && !selectedFiles().isEmpty()) chosen_ = selectedFiles().first();
    }

private:
    QString chosen_;
};

} // namespace

void TOpenDialog::SetAnswerHook(AnswerHook hook) { answerHook = std::move(hook); }

bool TOpenDialog::Execute()
{
    std::optional<std::string> chosen;
    if (answerHook) {
        chosen = answerHook();
    } else {
        FileOrFolderDialog dialog(parent_ ? parent_->Window() : nullptr);
        if (!filters_.empty()) {
            QStringList filters;
            for (const std::string& f : filters_) filters << QString::fromStdString(f);
            dialog.setNameFilters(filters);
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.Chosen().isEmpty()) chosen = dialog.Chosen().toStdString();
    }
    if (!chosen) return false;
    const QFileInfo info(QString::fromStdString(*chosen));
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (!QDir::setCurrent(folder))
        throw EFOpenError("Cannot open folder \"" + folder.toStdString() + "\".");
    fileName_ = info.absoluteFilePath().toStdString();
    return true;
}

namespace {
NumberAnswerHook numberAnswerHook;
} // namespace

void SetNumberAnswerHook(NumberAnswerHook hook) { numberAnswerHook = std::move(hook); }

std::optional<double> AskNumber(TForm* parent, const std::string& title, const std::string& label, double value,
                                double min, double max, int decimals)
{
    if (numberAnswerHook) {
        const std::optional<double> answer = numberAnswerHook(value);
        if (!answer) return std::nullopt;
        return std::clamp(*answer, min, max); // as the dialog's box holds it
    }
    bool ok = false;
    const double answer = QInputDialog::getDouble(parent ? parent->Window() : nullptr, QString::fromStdString(title),
                                                  QString::fromStdString(label), value, min, max, decimals, &ok);
    if (!ok) return std::nullopt;
    return answer;
}

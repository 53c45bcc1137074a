// The open-file dialog. It opens in the current folder of the process and
// takes a file or a folder: confirming a file makes its folder the current
// folder, confirming a folder makes that folder current (its frames may not
// be there yet). The name itself is not used further.
#pragma once

#include "platform/forms.h"

#include <optional>
#include <string>
#include <vector>

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner, TForm* parent) : TComponent(owner), parent_(parent) {}
    // Shows the dialog modally; true when the user confirmed a file or folder.
    bool Execute();
    // The absolute path confirmed last.
    const std::string& FileName() const { return fileName_; }
    // The kinds of file the list shows, each "Name (*.a *.b)", the first chosen.
    void SetFilters(std::vector<std::string> filters) { filters_ = std::move(filters); }

    // Replaces the person at the dialog: the hook returns the confirmed
    // path (a file, or a folder that exists), or nothing for a cancel. Tests
    // and the runner use it.
    using AnswerHook = std::function<std::optional<std::string>()>;
    static void SetAnswerHook(AnswerHook hook);

private:
    TForm* parent_;
    std::string fileName_;
    std::vector<std::string> filters_;
};

// A modal question for one number between min and max, shown with decimals
// places; nothing when the user cancels.
std::optional<double> AskNumber(TForm* parent, const std::string& title, const std::string& label, double value,
                                double min, double max, int decimals);
// Replaces the person at AskNumber: the hook gets the value shown and returns
// the answer, or nothing for a cancel. Tests use it.
using NumberAnswerHook = std::function<std::optional<double>(double shown)>;
void SetNumberAnswerHook(NumberAnswerHook hook);

// The open-file dialog. Confirming a file makes its folder the current
// folder of the process; the name itself is not used further.
#pragma once

#include "platform/forms.h"

#include <optional>

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner, TForm* parent) : TComponent(owner), parent_(parent) {}
    // Shows the dialog modally; true when the user confirmed a file.
    bool Execute();

    // Replaces the person at the dialog: the hook returns the confirmed
    // file's path, or nothing for a cancel. Tests and the runner use it.
    using AnswerHook = std::function<std::optional<std::string>()>;
    static void SetAnswerHook(AnswerHook hook);

private:
    TForm* parent_;
};

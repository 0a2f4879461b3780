#pragma once

#include "classlib/forms.h"

#include <functional>

namespace headless {

// The application object of the headless platform: windows of plain objects
// (headless::Form), nothing shown and no window messages. The standard error
// report goes to a reporter that whoever runs the windows sets (the batch
// companion keeps it with the run's result); without one it is written to
// standard error, "TITLE: TEXT".
class Application : public TApplication
{
public:
    // The report's text (ErrorReportText of the error) and the `where` that
    // HandleException was given.
    using Reporter = std::function<void(StringView text, StringView where)>;

    Application() = default;

    // There are no window messages: nothing is queued, nothing is painted.
    void ProcessMessages() override {}

    void HandleException(const std::exception &error, StringView where = {}) override;

    // Sets where reports go from now on (nothing: standard error); returns
    // the reporter set before.
    Reporter SetReporter(Reporter reporter);

    std::unique_ptr<TFormPeer> CreateFormPeer(TForm &form) override;

private:
    Reporter m_reporter;
};

} // namespace headless

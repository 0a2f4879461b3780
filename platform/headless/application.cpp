#include "platform/headless/application.h"

#include "platform/headless/form.h"

#include <cstdio>

namespace headless {

void Application::HandleException(const std::exception &error, StringView where)
{
    const String text = ErrorReportText(error);
    if (m_reporter) {
        m_reporter(text, where);
        return;
    }
    std::string line = Title().empty() ? Utf8(text) : Utf8(Title()) + ": " + Utf8(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

Application::Reporter Application::SetReporter(Reporter reporter)
{
    std::swap(reporter, m_reporter);
    return reporter;
}

std::unique_ptr<TFormPeer> Application::CreateFormPeer(TForm &form)
{
    return std::make_unique<Form>(form);
}

} // namespace headless

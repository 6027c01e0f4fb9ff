// The sample books, and the steps that the tests of the master-file screens share.
#pragma once

#include "screen_support/screen_test.h"
#include "support/pdf.h"

#include <QFile>

namespace talvo {

class MastersTest : public SampleScreenTest {
protected:
    /// Answers the printer choice, and gives what was printed. With TALVO_SHOTS set, the PDF is left there.
    std::string printed(const QString& name)
    {
        const QString path = printToPdf();
        const QString folder = qEnvironmentVariable("TALVO_SHOTS");
        if (!folder.isEmpty()) QFile::copy(path, folder + '/' + name + ".pdf");
        return pdfText(path).toStdString();
    }

    Record stored(const TableDef& definition, const Condition& condition)
    {
        return session.locate(definition, condition).value();
    }

    void expectRefusal(const QString& reason)
    {
        expectMessage(reason);
        expectMessage("Form is missing one or more fields");
    }
};

}  // namespace talvo

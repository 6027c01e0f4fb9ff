// The request for a report that is printed line by line, and then viewed, printed or filed like any other.
#pragma once

#include "output/old_print.h"
#include "ui/printing/window_printers.h"
#include "ui/screen.h"

namespace talvo {

template <class Request = app_frm_data_print>
class line_report : public Request {
public:
    explicit line_report(const FormOptions& options) : Request(options) {}

protected:
    /// The entries have been checked, and are remembered afterwards.
    virtual void run(OldPrint& oprint, ReportMode mode) = 0;

    WindowPrinters printers_{this};

private:
    void request(ReportMode mode) override
    {
        if (!this->validateInput()) return;
        OldPrint oprint{this->session(), printers_};
        run(oprint, mode);
        this->get_controlsState();
    }
};

}  // namespace talvo

// Filing a vendor's invoice, or an owner's, unit's or employee's paper, from the scanner or from a PDF file.
// The four forms differ only in the table below.
#include "books/mods/m_scanned.h"
#include "catalogue/scanned.h"
#include "data/table_access.h"
#include "output/scans/scanned_pdf.h"
#include "ui/screen.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace talvo {
namespace {

// What sets one form apart from the others. A form keeps only a reference to its kind, so the kind
// must outlive it, as the constants below do.
struct ScanKind {
    QString caption;
    QString page;
    // Goes into both the stored entry and the duplicate search, so the two must keep using the
    // same value.
    QString typ;
    QString party;  ///< In the duplicate message.
    QString well;   ///< Where the upload is found again.
    // Makes the reference compulsory, keeps company and reference between filings, and offers the
    // A/P invoice form afterwards.
    bool vendor = false;
};

const ScanKind vendorKind{"Scan Vendor Invoices", "Invoice Information", scanned::kind::vendor, "Vendor", "", true};
const ScanKind ownerKind{"Scan Owner Info", "Owner Information", scanned::kind::owner, "Owner", "Owner"};
const ScanKind unitKind{"Scan Unit Info", "Unit Information", scanned::kind::unit, "Unit", "Well"};
const ScanKind employeeKind{"Scan Employee Info", "Employee Information", scanned::kind::employee, "Employee",
                            "Employee"};

constexpr char uploadHelp[] =
    "The Upload feature of the scanning module will upload any PDF document previously scanned to your computer.  "
    "This means that the document must already be on your computer and scanned outside of the Talvo program in "
    "order for it to be uploaded.  You will be asked to locate and select the document, and then Upload it.  Once "
    "you complete the Upload of the document, it will be available under 'Vendor Scan Listing'. \n\n"
    "For further questions please call our support line.";

// Takes the particulars of one paper, checks them against earlier scans and files the paper by one
// of two paths. scan() hands the work to scanning_ and files the pages in a callback, while
// upload() files a chosen PDF before it returns. Both go through file() and, on success,
// completed(). Reference is the lookup class for the party and supplies its own prompt.
template <class Reference>
class scan_form : public frm_data {
public:
    explicit scan_form(const ScanKind& kind)
        : frm_data({.caption = kind.caption, .area = Area::AP, .saveState = true}), kind_(kind)
    {
        Panel& page = body().section(kind.page);
        company_ = &page.add<lookup::company>("Company").required().remembered();
        reference_ = &page.add<Reference>(Reference::prompt);
        if (kind.vendor)
            reference_->required().remembered();
        else
            reference_->optional();
        reference_->follow(*company_);
        number_ = &page.add<txt>(kind.vendor ? "Invoice Number" : "Document Number", 19)
                       .upper()
                       .required()
                       .displayName("Invoice Number");
        date_ = &page.add<date_calendar>("Transaction Date").initially(today());
        scanner_ = &page.add<cbo>("Scanner Type");

        scan_ = &addButton("&Scan", [this] {
            if (validateInput())
                scan();  // Which clears the inputs once the pages are filed.
            else
                resetInputs();
        });
        upload_ = &addButton("&Upload", [this] { press([this] { upload(); }); });
        if (kind.vendor) addButton("&Help", [this] { dialogs().show({uploadHelp, Icon::Information}); });
        addCloseButton();
    }

private:
    void onFormLoadBizObj() override { scans_ = &addBizObj<Scanned>(); }

    /// The devices are looked for while the form is already in use: SANE can take seconds to list them.
    void onAfterFormCreated() override
    {
        // The placeholder and the two disabled controls keep a scan from starting before there is
        // a device to choose. Upload stays enabled, as it needs no scanner.
        scanner_->choices({Choice(QString(), "Looking for scanners...")});
        scanner_->enableIt(false);
        scan_->enableIt(false);
        scanning_.lookForScanners([this](const QStringList& names) {
            Choices choices;
            for (const QString& name : names) choices.emplace_back(name);
            scanner_->choices(choices);
            scanner_->enableIt(true);
            scan_->enableIt(true);
            if (names.isEmpty()) dialogs().warn("No Scanners Found. Please check if your Scanner is turned ON.");
        });
    }

    // Refuses an entry only when company, reference, date, number and type all match an earlier
    // scan. The number is trimmed as in entry(), so the search and the filing use the same text.
    bool onFormValid() override
    {
        if (scans_
                ->findScan(company_->get_validvalue(), reference_->get_validvalue(), date_->get_value(),
                           number_->get_value().trimmed(), kind_.typ)
                .isEmpty())
            return true;
        const QString number = kind_.vendor ? "Invoice Number" : "Document Number";
        dialogs().warn(QString("This %1 has already been used for a previous scan for this %2 and Transaction Date.")
                           .arg(number, kind_.party));
        return false;
    }

    // For acts that are over when they return, as upload() is. scan() returns while the scanner is
    // still at work and so clears the inputs in its own callbacks. The inputs are cleared even
    // when the check refuses them.
    void press(const std::function<void()>& act)
    {
        if (validateInput()) act();
        resetInputs();
    }

    ScanEntry entry() const
    {
        return {company_->get_validvalue(), reference_->get_validvalue(), kind_.typ, date_->get_value(),
                number_->get_value().trimmed()};
    }

    /// The pages come from SANE's thread; meanwhile the form waits for them as it would for the scanner's own dialog,
    /// and can only be closed, which forgets them.
    void scan()
    {
        // Taken before the wait begins and copied into the callback, so the pages are filed under
        // what was entered when Scan was pressed.
        const ScanEntry filing = entry();
        // Asked before the scanner starts, so that no pages are fed through when the books may not
        // be changed.
        if (!mayChange(session(), session().dataDirectory())) return;
        waitForScanner(true);
        // The first function runs off the form's thread and therefore captures nothing of the
        // form. The other two bring back either the pages or the reason for failure, and each must
        // end the wait.
        scanning_.scan<std::vector<ScannedPage>>(
            scanner_->get_value(),
            [](Scanner& scanner) {
                scanner.useFeeder();
                scanner.straightenPages();
                return scanner.allPages();
            },
            [this, filing](std::vector<ScannedPage> pages) {
                // The wait ends before the filing, so the form is usable again whichever way the
                // filing turns out.
                waitForScanner(false);
                // Capturing by reference holds here because file() runs the function before it
                // returns, while pages and filing still exist.
                if (file([&] { return scans_->fileDocument(filing, [&](QFile& pdf) { writeScannedPdf(pages, pdf); }); },
                         "The document was not filed."))
                    completed("Scan");
                resetInputs();
            },
            [this](const QString& failure) {
                waitForScanner(false);
                dialogs().warn("Scan unsuccessful. Please check if Scanner is turned ON and/or Document is present in "
                               "the scanner?\n\n" +
                               failure);
                resetInputs();
            });
    }

    // Switches the whole wait on or off. A call with true must be matched by one with false on
    // success and on failure alike, or the inputs stay disabled and the status goes on saying that
    // it is scanning.
    void waitForScanner(bool waiting)
    {
        for (Control* field : controls()) field->enableIt(!waiting);
        scan_->enableIt(!waiting);
        upload_->enableIt(!waiting);
        if (waiting)
            scanningStatus_ = std::make_unique<StatusScope>(session().progress(), QString(), "Scanning...");
        else
            scanningStatus_.reset();
    }

    void upload()
    {
        if (!mayChange(session(), session().dataDirectory())) return;
        // Kept and put back after the dialog, whether or not a file was chosen, so that browsing
        // elsewhere cannot shift the working directory on which relative paths depend.
        const QString folder = QDir::currentPath();
        QFileDialog chooser(this, "Select a .PDF File", QDir::homePath(), "PDF Files (*.pdf *.PDF)");
        chooser.setFileMode(QFileDialog::ExistingFile);
        chooser.setLabelText(QFileDialog::FileName, "Select a .PDF File");
        chooser.setLabelText(QFileDialog::Accept, "Upload");
        // The test for an empty selection is what lets front() be used below.
        const bool chosen = chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty();
        QDir::setCurrent(folder);
        // Cancelling ends without a message, though press() still clears the inputs afterwards.
        if (!chosen || !QFile::exists(chooser.selectedFiles().front())) return;
        const QString source = chooser.selectedFiles().front();
        if (file([&] { return scans_->uploadDocument(entry(), source); },
                 "Copy unsuccessful.Please check your Data Directory settings and try again."))
            completed("Upload");
    }

    /// Files the document; a failure is told, with its reason, and leaves nothing behind.
    bool file(const std::function<Record()>& filing, const QString& failure)
    {
        try {
            // The stored row is kept for completed(), which passes it to the invoice form. When
            // filing() throws, the assignment does not happen and completed() is not called.
            filed_ = filing();
            return true;
        } catch (const TableError& refused) {
            // One who may only read the books is told in the words he was told as they opened.
            dialogs().warn(refused.fault() == TableFault::ReadOnly ? refused.message()
                                                                   : failure + "\n\n" + refused.message());
            return false;
        } catch (const Error& error) {
            dialogs().warn(failure + "\n\n" + error.message());
            return false;
        }
    }

    // Call it only after file() has answered true, since the vendor's offer passes filed_ on. For
    // the other kinds, an act that is not exactly "Scan" gets the upload message.
    void completed(const QString& act)
    {
        if (kind_.vendor) {
            const Message offer{act + " Completed. Would you like to Add an A\\P Invoice?", Icon::Warning,
                                Buttons::YesNo};
            if (dialogs().show(offer) == Answer::Yes)
                oTaskManager().loadForm("ap_inv_add", FormType::Modeless, {filed_});
        } else if (act == "Scan") {
            dialogs().warn("Scan Completed.");
        } else {
            dialogs().warn(
                QString("Upload Completed. To view your upload, go to Scan -> %1 -> View/Edit?").arg(kind_.well));
        }
    }

    // For a vendor only the number is cleared, so a stack of invoices from one vendor needs just a
    // new number each time. The date and the scanner are left alone for all kinds.
    void resetInputs()
    {
        number_->clear();
        if (kind_.vendor) return;
        company_->clear();
        reference_->clear();
    }

    const ScanKind& kind_;
    Scanned* scans_ = nullptr;
    lookup::company* company_;
    Reference* reference_;
    txt* number_;
    date_calendar* date_;
    cbo* scanner_;
    cmd* scan_;
    cmd* upload_;
    Record filed_;
    // Held only while pages are awaited; resetting it ends the status message.
    std::unique_ptr<StatusScope> scanningStatus_;
    // Declared last and so destroyed first, before the members that its callbacks use.
    ScannerWork scanning_;
};

// The lookup class and the kind are chosen separately and must agree: one decides what can be
// picked, the other the wording and the stored type.
class vendor_scan : public scan_form<lookup::vendor> {
public:
    vendor_scan() : scan_form(vendorKind) {}
};

class owner_scan : public scan_form<lookup::owner> {
public:
    owner_scan() : scan_form(ownerKind) {}
};

class unit_scan : public scan_form<lookup::unit> {
public:
    unit_scan() : scan_form(unitKind) {}
};

class employee_scan : public scan_form<lookup::employee> {
public:
    employee_scan() : scan_form(employeeKind) {}
};

// The names by which the Scan entries of the menu ask for these forms.
const FormClass<vendor_scan> vendorForm{"vendor_scan"};
const FormClass<owner_scan> ownerForm{"owner_scan"};
const FormClass<unit_scan> unitForm{"unit_scan"};
const FormClass<employee_scan> employeeForm{"employee_scan"};

}  // namespace
}  // namespace talvo

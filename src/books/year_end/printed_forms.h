// Forms 1099-MISC, 1099-NEC and 1096 as lines and columns of fixed-pitch text on pre-printed stock, six lines to the
// inch. A laser page holds two 1099-MISC or three 1099-NEC forms; dot-matrix stock runs on without page ejects.
//
// Lines of a form count from its first printed line, the payer's name; columns from the first character after the
// margin. All the leads and gaps between forms are worked out in `FormPrinter`'s private part, and nowhere else.
#pragma once

#include "books/year_end/forms_1099.h"

#include <QStringList>

namespace talvo {

/// The company as the forms print it.
struct Payer {
    QString name, add1, add2, city, zip, cityLine, phone, fax, contact, email;
    QString state;  ///< The company's own.
    QString tin;    ///< As the dialog shows it, 14 characters.
    int tinType = 0;
};

/// "Tulsa  OK 74101": the city, two blanks, the state in its two places, a blank and the zip.
QString usCityLine(const QString& city, const QString& state, const QString& zip);

class FormPrinter {
public:
    FormPrinter(OldPrint& oprint, const Run1099& run, Payer payer);

    Alignment align;
    /// Lines of the top skip already printed on this page.
    int mlncnt = 0;

    /// `kount` payee forms have been printed before this one.
    void payeeForm(const Payee1099& payee, int kount);
    /// After the last payee form, in the slot that follows it.
    void totalsForm(const Boxes& totals, int kount);
    void form1096(int forms, const Decimal& withheld, const Decimal& total);
    /// A page of sample forms, each where the payee form of its slot prints.
    void alignmentPage();
    void alignment1096();

    // The faces, without lead or gap.
    FormFace payeeFace(const Payee1099& payee) const;
    FormFace totalsFace(const Boxes& totals) const;
    FormFace face1096(int forms, const Decimal& withheld, const Decimal& total) const;
    FormFace sampleFace() const;
    FormFace sample1096() const;

private:
    bool laser() const { return run_.prttype == FormStock::Laser; }
    /// The column of an amount or state field, which lies five more to the left on dot-matrix stock.
    int field(int laserColumn) const { return laser() ? laserColumn : laserColumn - 5; }
    int slotOf(int kount) const { return kount % run_.kind().formsPerPage + 1; }

    void topSkip();
    void lead(int slot);
    /// After the form in `slot`: the page ends, or the gap to the next form.
    void gapAfter(int slot, int gap);
    void printFace(const FormFace& face);
    void payerBlock(FormFace& face) const;
    void stateLine(FormFace& face, int line, bool forOwner, const Decimal& stateWithheld) const;
    QString recipientCityLine(const PayeeAddress& address) const;

    OldPrint& oprint_;
    const Run1099& run_;
    Payer payer_;
};

}  // namespace talvo

// Changes one payee of a saved batch: read and set its elements by tag, keeping the order of the batch document,
// then put it back, add it as a new payee, or remove it. Each change first backs the file up, and the file is
// replaced whole, so that a failure leaves it as it was.
#pragma once

#include "outside/xml.h"

#include <QHash>

namespace talvo {

class PayeeEditor {
public:
    /// Throws `Error` when the file does not load or has no payee at `index` (from 0, in document order).
    PayeeEditor(QString path, int index, bool w2);
    PayeeEditor(const PayeeEditor&) = delete;

    /// The first element of that name in the payee, or in the envelope; none when there is no such element.
    std::optional<QString> value(const QString& tag) const;
    std::optional<QString> envelopeValue(const QString& tag) const;
    /// The value set last, or read from the file.
    QString shown(const QString& tag) const;

    /// An empty or "0.00" value removes the element; a new one goes to its place in the order of the form's elements,
    /// inside `parent`.
    void setValue(const QString& tag, const QString& parent, const QString& value);

    /// Each throws `Error`, with the file as it was.
    void save();
    /// As a new last payee; `renumber` gives it a new `PayeeId` and `KvoId` from the time: the day of the month and
    /// the seconds since midnight.
    void add(bool renumber, const QDateTime& now);
    void remove();

    /// Puts the Oklahoma transmittal before the first payee, and saves. False, having said why in `why`, when the
    /// batch has one already or no payee.
    bool addOklahomaTransmittal(const QString& totalStateWages, const QString& totalWithheld, QString* why);

private:
    void write();

    QString path_;
    bool w2_;
    pugi::xml_document envelope_;
    pugi::xml_document batch_;
    pugi::xml_node payee_;  ///< In `batch_`.
    pugi::xml_document copy_;
    QHash<QString, QString> values_;
};

}  // namespace talvo

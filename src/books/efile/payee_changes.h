// What the payee dialogs show of a payee of a saved batch, and how their entries are written back: each field is one
// element, written in the order that the batch document keeps.
#pragma once

#include "books/efile/payee_editor.h"

#include <vector>

namespace talvo {

enum class PayeeForm { Misc, Nec, W2 };

struct PayeeField {
    enum Kind { Text, Number, Amount, State, Country, Zip, TinType };
    const char* label;
    const char* element;
    const char* parent;
    Kind kind = Text;
    int width = 25;
    bool foreign = false;   ///< Shown for a foreign address only.
    bool domestic = false;  ///< Shown for a domestic address only.
};

/// In the order in which they are written.
const std::vector<PayeeField>& payeeFields(PayeeForm form);
/// What a field shows of the payee: the element's text, trimmed, or empty when there is none.
QString shownValue(const PayeeEditor& editor, const PayeeField& field);
bool hasForeignAddress(const PayeeEditor& editor);

enum class PayeeAction { Edit, Add };
/// Writes the entries, keyed by element, and saves the batch. An added payee is a copy of the one that the editor was
/// made on, without what belongs to that payee alone. Throws `Error` with the file as it was.
void writePayee(PayeeEditor& editor, PayeeForm form, PayeeAction action, const QHash<QString, QString>& entries,
                const QDateTime& now);

}  // namespace talvo

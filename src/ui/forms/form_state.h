// What one workstation remembers of one form, in the table FRMSTATE: its place and size, and its last choices. A user
// who may read the books and not change them finds what was kept for his workstation before, and keeps nothing new.
#pragma once

#include "base/value.h"

#include <QSize>

#include <map>

class QWidget;

namespace talvo {

class Control;
class DataSession;

class FormState {
public:
    FormState(DataSession& session, QString form);

    void storeGeometry(const QWidget& frame);
    /// Leaves the window alone when the form has been laid out anew since.
    void restoreGeometry(QWidget& frame);
    void storeControls(const std::vector<Control*>& controls);
    void restoreControls(const std::vector<Control*>& controls) const;

private:
    using Items = std::map<QString, Value>;

    std::vector<std::pair<QString, Control*>> named(const std::vector<Control*>& controls) const;
    Items read() const;
    void write(const Items& items);

    DataSession& session_;
    QString form_;
    QSize designed_;  // The least size of the form as it opened.
    bool readOnly_;
};

}  // namespace talvo

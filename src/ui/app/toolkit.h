// Qt, dressed as Talvo. Its `notify` is the last net: no exception leaves an event handler unreported.
#pragma once

#include <QApplication>

namespace talvo {

class Toolkit : public QApplication {
public:
    Toolkit(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace talvo

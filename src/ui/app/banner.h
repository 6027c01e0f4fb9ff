// The program's picture with its name, for the splash window and the About box.
#pragma once

#include <QWidget>

namespace talvo {

class Banner : public QWidget {
public:
    /// `footnote` stands in small print at the bottom.
    explicit Banner(QString footnote = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString footnote_;
};

}  // namespace talvo

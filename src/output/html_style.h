// Statements are stored in the HTML of an old browser. This rewrites what Qt's rich text would draw differently.
#pragma once

#include <QHash>
#include <QRegularExpressionMatch>
#include <QString>

#include <memory>
#include <span>

namespace talvo {

class HtmlStyle {
public:
    HtmlStyle() = default;
    /// From the text of a document's STYLE element.
    explicit HtmlStyle(const QString& rules);

    /// A whole document, ready for Qt, with `body` as its content.
    QString document(const QString& body) const;

private:
    int spareWidth(std::span<const QRegularExpressionMatch> following) const;
    QString widthOf(const QString& attributes) const;
    QString adaptedTag(const QString& element, QString attributes, int widening) const;

    QString rules_;
    QHash<QString, QString> widthOfClass_;
    /// The pages of a run repeat a few dozen tags thousands of times: each is adapted once. Copies share them.
    struct Adapted {
        QHash<QString, QString> widths;
        QHash<QString, QString> tags;
    };
    std::shared_ptr<Adapted> adapted_ = std::make_shared<Adapted>();
};

}  // namespace talvo

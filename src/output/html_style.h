// Statements are stored in the HTML of an old browser. This rewrites what Qt's rich text would draw differently.
#pragma once

#include "output/typeset/string_keys.h"

#include <QString>

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace talvo {

class HtmlStyle {
public:
    HtmlStyle() = default;
    /// From the text of a document's STYLE element.
    explicit HtmlStyle(const QString& rules);

    /// A whole document, ready for Qt, with `body` as its content.
    QString document(const QString& body) const;

private:
    /// A tag of the body that the document rewrites or leaves out.
    struct Tag {
        qsizetype start = 0, end = 0;
        int element = -1;  ///< TABLE, TR, TD or TH, where the tag is rewritten; else it is left out.
        QStringView attributes;
    };
    static void tagsOf(QStringView body, std::vector<Tag>& tags);
    int spareWidth(std::span<const Tag> following) const;
    QString widthOf(QStringView attributes) const;
    const QString& adaptedTag(int element, QStringView attributes, int widening) const;

    QString rules_;
    QHash<QString, QString> widthOfClass_;
    /// The pages of a run repeat a few dozen tags thousands of times: each is adapted once. Copies share them.
    struct Adapted {
        typeset::ByText<QString> widths;
        /// By the element and the widening of its row's first cell.
        std::array<typeset::ByText<QString>, 4 * 100> tags;
        qsizetype tagCount = 0;
    };
    std::shared_ptr<Adapted> adapted_ = std::make_shared<Adapted>();
};

}  // namespace talvo

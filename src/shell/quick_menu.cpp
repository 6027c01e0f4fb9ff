// The Quick Menu: the daily work as a tree at the left of the main window, over buttons for the busiest screens.
#include "shell/quick_menu_tree.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"

#include <QtWidgets>

namespace talvo {
namespace {

/// Keeps the captions of a branch in line.
QIcon blankIcon()
{
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return blank;
}

// A tree item that keeps its own copy of the menu entry and builds the items below it by
// recursion. Qt deletes child items with their parent, so the bare new needs no matching delete.
class Node : public QTreeWidgetItem {
public:
    explicit Node(const MenuEntry& entry) : entry_(entry)
    {
        setText(0, entry.prompt);
        setToolTip(0, entry.entries.empty() ? entry.prompt : QString());
        // Half as much again as the font height: a font 16 pixels high gives rows of 24.
        setSizeHint(0, {0, QFontMetrics(QApplication::font()).height() * 3 / 2});
        setIcon(0, entry.iconName.isEmpty() ? blankIcon() : QIcon::fromTheme(entry.iconName));
        setDisabled(!entry.isEnabled());
        for (const MenuEntry& item : entry.entries) addChild(new Node(item));
    }

    void run() const { entry_.run(); }

private:
    MenuEntry entry_;
};

/// The first child of `parent` whose caption begins with `key`.
QTreeWidgetItem* childFor(const QTreeWidgetItem& parent, const QString& key)
{
    for (int at = 0; at < parent.childCount(); ++at) {
        if (parent.child(at)->text(0).startsWith(key)) return parent.child(at);
    }
    return nullptr;
}

// Shows the menu tree and runs its entries by click or key. Every item in it is a Node, which the
// static casts below depend on.
class Tree : public QTreeWidget {
public:
    Tree()
    {
        setAccessibleName("Quick Menu");
        setHeaderHidden(true);
        setFrameShape(NoFrame);
        setIndentation(14);
        // A click already opens or closes a branch through open(); Qt's own toggling on a double
        // click would work against that.
        setExpandsOnDoubleClick(false);
        for (const MenuEntry& entry : quickMenuTree()) {
            auto* heading = new Node(entry);
            QFont bold = font();
            bold.setBold(true);
            heading->setFont(0, bold);
            addTopLevelItem(heading);
        }
        connect(this, &QTreeWidget::itemClicked, this, &Tree::open);
    }

    QSize sizeHint() const override { return {fontMetrics().averageCharWidth() * 47, 0}; }

protected:
    // Enter runs the current item, and keys that give no single letter or digit, such as the
    // arrows, keep their usual effect. A letter is tried on the headings first and on the items
    // near the current one only if no heading fits. It is made upper case because childFor
    // compares case.
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString typed = event->text().toUpper();
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            open(currentItem());
        else if (typed.size() != 1 || !typed[0].isLetterOrNumber())
            QTreeWidget::keyPressEvent(event);
        else if (QTreeWidgetItem* heading = childFor(*invisibleRootItem(), typed))
            chooseHeading(*heading);
        else
            chooseItem(typed);
    }

private:
    void open(QTreeWidgetItem* item)
    {
        // There is no current item until something has been chosen, and Enter can be pressed
        // before that.
        if (!item) return;
        if (item->childCount() > 0) item->setExpanded(!item->isExpanded());
        static_cast<Node*>(item)->run();
    }

    void chooseHeading(QTreeWidgetItem& heading)
    {
        // Closes the heading only if it is both open and current. The first press opens a closed
        // one and makes it current, a second closes it; an open heading that is not current stays
        // open and is just selected.
        heading.setExpanded(!heading.isExpanded() || currentItem() != &heading);
        setCurrentItem(&heading);
    }

    void chooseItem(const QString& key)
    {
        const QTreeWidgetItem* current = currentItem();
        // On a heading the search covers its children; on any item below one it covers that item's
        // siblings, so repeated letters stay within the same branch.
        QTreeWidgetItem* item = current ? childFor(current->parent() ? *current->parent() : *current, key) : nullptr;
        // The caption search finds disabled items too, so they are turned away here before run().
        if (!item || item->isDisabled()) return;
        setCurrentItem(item);
        static_cast<Node*>(item)->run();
    }
};

QLayout* buttonRow()
{
    using namespace menu;
    const Entries entries{
        modeless("A/P", "ap_inv_add").icon("view-financial-category-expense"),
        modeless("A/R", "ar_inv_add").icon("view-financial-category-income"),
        modeless("Trans", "trans_inv_add").icon("view-financial-list"),
        modal("JIB", "jib_opstmt").icon("document-multiple"),
        modeless("QC", "trans_quickchecks").icon("view-financial-account-checking"),
        command("Calc", "Calc_Open").icon("folder-calculate"),
    };
    auto* row = new QHBoxLayout;
    row->setContentsMargins(2, 2, 2, 2);
    for (const MenuEntry& entry : entries) {
        auto* button = new QToolButton;
        button->setText(entry.prompt);
        button->setIcon(QIcon::fromTheme(entry.iconName));
        button->setIconSize({22, 22});
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setEnabled(entry.isEnabled());
        // The entry is captured by copy because the list it comes from is gone once this function
        // returns, long before a click.
        QObject::connect(button, &QToolButton::clicked, button, [entry] { entry.run(); });
        row->addWidget(button);
    }
    return row;
}

void openQuickMenu()
{
    auto* content = new QWidget;
    auto* tree = new Tree;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(tree);
    column->addLayout(buttonRow());

    auto* dock = new QDockWidget("Quick Menu");
    dock->setFeatures(QDockWidget::DockWidgetClosable);
    // Closing the dock deletes it together with the tree and buttons it holds, so opening the menu
    // builds them anew.
    dock->setAttribute(Qt::WA_DeleteOnClose);
    dock->setWidget(content);
    // Focus given to the dock passes to the tree, where the letter keys are handled.
    dock->setFocusProxy(tree);
    oApp().mainWindow().addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->show();
    tree->setFocus();
}

const NamedCommand quickMenu{"QuickMenu", openQuickMenu};

}  // namespace
}  // namespace talvo

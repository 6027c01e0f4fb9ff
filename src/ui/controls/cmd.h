// A button. Before its action runs, the field being left is checked; a failure in it reaches the error manager.
// Usual captions bring their icon, and the form gives each button an access key.
#pragma once

#include <QPushButton>

#include <functional>

namespace talvo {

class frm;

class cmd : public QPushButton {
public:
    cmd(frm& form, const QString& caption, std::function<void()> action);

    cmd& caption(const QString& text);
    cmd& onClick(std::function<void()> action);
    cmd& tip(const QString& text);
    /// By its name in the icon theme.
    cmd& icon(const QString& name);
    /// Escape presses it. Like every Cancel, Close and Exit button, it checks no field.
    cmd& cancels();
    /// `rule` is asked whenever the form refreshes.
    cmd& enabledWhen(std::function<bool()> rule);
    /// False keeps it disabled whatever its rule says.
    cmd& enableIt(bool allowed);
    /// `update` also runs whenever the form refreshes, after the rule.
    cmd& onRefresh(std::function<void()> update);
    /// Keeps its own access key even where another button has it: for a button never usable with that one.
    cmd& sharesKey();

    bool isCancel() const { return cancels_; }
    bool isKeyShared() const { return sharesKey_; }
    bool skipsValidation() const;
    void refresh();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void run();

    frm& form_;
    std::function<void()> action_;
    std::function<bool()> rule_;
    std::function<void()> update_;
    bool allowed_ = true;
    bool cancels_ = false;
    bool sharesKey_ = false;
    bool running_ = false;
};

}  // namespace talvo

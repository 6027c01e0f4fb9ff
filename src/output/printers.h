// How code without windows gets its pages onto paper or the screen. The program shows the printer dialog and preview
// windows; tests keep what was printed.
#pragma once

#include <QByteArray>
#include <QString>

namespace talvo {

class Pages;

/// The number of a printer when none has been chosen.
inline constexpr int noPrinter = -1;

class Printers {
public:
    virtual ~Printers() = default;

    /// Asks for a printer, which may be a PDF file named as `fileName` proposes; an empty one leaves the name to the
    /// window. Answers a number for the calls below, or `noPrinter` on Cancel.
    virtual int choose(const QString& fileName) = 0;
    /// One print job. Throws `Error` when it fails.
    virtual void print(Pages& pages, int printer) = 0;
    /// One job of text and control codes. False when the printer cannot take such a job, as a PDF file cannot.
    virtual bool sendRaw(const QByteArray& bytes, int printer) = 0;

    // These return when the user has closed the window.
    virtual void preview(Pages& pages) = 0;
    /// Read-only, at a fixed pitch. A form feed ends a page.
    virtual void showText(const QString& title, const QString& text) = 0;
};

}  // namespace talvo

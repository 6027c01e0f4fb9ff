// One key typed into a lookup of all the owners of the large books.
#include "bench/large_books.h"
#include "bench/measure.h"
#include "ui/screen.h"

namespace talvo {
namespace {

void typeIntoOwnerLookup(benchmark::State& state)
{
    const QTemporaryDir programDirectory;
    ManualClock clock(largeBooksToday().startOfDay());
    Application application(programDirectory.path(), clock);
    application.workplace().cDataDirectory = largeBooks();

    frm form;
    form.cCompany = "01";
    auto& owner = form.body().add<lookup::owner>();
    form.show();
    owner.mySetFocus();
    for (auto _ : state) {
        // The first key also reads the owners, and no number begins with this one: the slowest key there is.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_AsciiTilde, Qt::NoModifier, "~");
        QCoreApplication::sendEvent(owner.editor(), &key);
        owner.repaint();
    }
}

const Benchmark keystroke{{.name = "keystroke", .limit = 0.03}, typeIntoOwnerLookup};

}  // namespace
}  // namespace talvo

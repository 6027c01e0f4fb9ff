// The books that the benchmarks work on. They are made when first asked for and kept in build/bench-books, or in
// $TALVO_BENCH_BOOKS; remove that folder to have them made again.
#pragma once

#include "tools/books/make_books.h"

#include <QTemporaryDir>

namespace talvo {

/// The day that the large books lead up to: July 15, 2021.
QDate largeBooksToday();

/// The path of their data directory. A benchmark must leave these books as they are.
QString largeBooks(const LargeSizes& sizes = {});

/// The large books for a benchmark that changes them, removed at the end.
class LargeBooksCopy {
public:
    explicit LargeBooksCopy(const LargeSizes& sizes = {});

    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

/// The path of the kept file or folder `name`. If it is not there yet, `make` makes it at the path that it is given,
/// in a process of its own, whose memory is not charged to the benchmark.
QString madeOnce(const QString& name, const std::function<void(const QString& path)>& make);

}  // namespace talvo

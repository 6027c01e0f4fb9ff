// The source tree, and the independent programs that tests check our files with.
#pragma once

#include <QStringList>

namespace talvo {

/// The path of a file or folder of the source tree, such as "reports".
QString sourcePath(const QString& relative);

/// What `program` prints. Fails the test when it does not end well.
QString outputOf(const QString& program, const QStringList& arguments);

}  // namespace talvo

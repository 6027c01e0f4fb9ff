#include "core.h"

#include <QtGui>

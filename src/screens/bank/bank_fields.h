// What the bank's lists have in common.
#pragma once

#include "ui/screen.h"

namespace talvo {

/// The filter's source type, and the source that follows it: a number on file, or without a type any beginning.
class SourceFilter {
public:
    explicit SourceFilter(expression_creator& filter);

    QString type() const { return type_.get_value(); }
    QString source() const { return type().isEmpty() ? source_.get_value() : source_.get_validvalue(); }

private:
    txt1char& type_;
    lookup::mastersource& source_;
};

void addRegisterColumns(Grid& list);

}  // namespace talvo

// The one preview window, for any paged document.
#pragma once

class QWidget;

namespace talvo {

class Pages;

/// Shows "Print Preview" and waits until it is closed. True when the user printed from it.
bool previewPages(Pages& pages, QWidget* parent = nullptr);

}  // namespace talvo

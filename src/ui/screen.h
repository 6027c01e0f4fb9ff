// All that a screen is made of; see docs/screens.md.
#pragma once

#include "ui/app/application.h"
#include "ui/app/error_manager.h"
#include "ui/app/form_registry.h"
#include "ui/app/task_manager.h"
#include "ui/controls/choices.h"
#include "ui/controls/date_calendar.h"
#include "ui/controls/grid.h"
#include "ui/controls/lookups.h"
#include "ui/controls/numeric.h"
#include "ui/controls/selectors.h"
#include "ui/controls/txt.h"
#include "ui/forms/frm_data_print.h"
#include "ui/forms/frm_dialog.h"

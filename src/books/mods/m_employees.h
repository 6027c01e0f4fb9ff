/*
 * Derives Employees from b_Employees, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/payroll/employees.h"

namespace talvo {

class Employees : public b_Employees {
public:
    using b_Employees::b_Employees;
};

}  // namespace talvo

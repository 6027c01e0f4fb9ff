// The parts of the program that can each have a password.
#pragma once

namespace talvo {

enum class Area { None, Login, MasterFiles, AP, AR, JIB, Payroll, Tools };

}  // namespace talvo

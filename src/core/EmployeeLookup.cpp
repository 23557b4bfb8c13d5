#include "EmployeeLookup.h"

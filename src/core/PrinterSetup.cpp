#include "PrinterSetup.h"

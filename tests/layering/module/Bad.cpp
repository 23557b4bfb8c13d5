#include "Bad.h"
#include <QtPrintSupport/qprinter.h>

#include "DataType.h"

#include "MF_Data.h"

#include "QLB_R.h"

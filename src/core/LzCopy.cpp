#include "LzCopy.h"

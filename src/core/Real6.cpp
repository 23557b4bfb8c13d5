#include "Real6.h"

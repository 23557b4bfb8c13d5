#include "Public_r.h"

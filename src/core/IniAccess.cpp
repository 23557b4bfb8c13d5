#include "IniAccess.h"

#include "MF_File.h"

#include "Label3D.h"

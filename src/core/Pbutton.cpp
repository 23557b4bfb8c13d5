#include "Pbutton.h"

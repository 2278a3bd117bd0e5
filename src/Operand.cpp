#include "Operand.h"

#include "DecimalAmount.h"

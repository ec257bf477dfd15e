#include "AmountText.h"
// placeholder, being written

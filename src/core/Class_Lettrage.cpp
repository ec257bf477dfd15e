#include "Class_Lettrage.h"

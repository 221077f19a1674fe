#include "Icons.h"

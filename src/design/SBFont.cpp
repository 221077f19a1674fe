#include "SBFont.h"

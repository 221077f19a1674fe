#include "TabularText.h"

#include "DesktopNotifications.h"

// The phase driver moved to src/driver; this forwarding header goes once its users follow.
#pragma once
#include "driver/driver.h"

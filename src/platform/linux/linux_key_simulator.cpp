#include "linux_key_simulator.h"

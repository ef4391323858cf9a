#include "accounts/TForm_zwgl_xscwsh.h"

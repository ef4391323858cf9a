#include "accounts/TForm_zwgl_rkcwsh.h"

#include "accounts/TForm_zwgl_yfklscx.h"

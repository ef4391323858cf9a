#include "accounts/TForm_zwgl_ysklscx.h"

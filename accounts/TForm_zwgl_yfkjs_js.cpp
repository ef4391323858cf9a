#include "accounts/TForm_zwgl_yfkjs_js.h"

#include "accounts/TForm_zwgl_yskjs_js.h"

// The desktop links stb's implementations from Debian's libstb; the browser build compiles the
// two the window backend uses from the same headers.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_truetype.h>

// The desktop links stb's implementations from Debian's libstb; the browser build compiles the
// two the window backend uses from the same headers, and the Vorbis decoder of the page's sounds.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_truetype.h>
#include <stb_vorbis.h>

// stb's PNG writer compiled for WebAssembly: Debian ships it as a native library only.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

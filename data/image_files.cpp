// BMP, JPEG and PNG files through stb_image_write, the one place its implementation is compiled.
#include "image_files.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace gen {

bool write_bmp(const std::string& path, const rgb_image& image)
{
    return stbi_write_bmp(path.c_str(), image.width, image.height, 3, image.pixels.data()) != 0;
}

bool write_jpg(const std::string& path, const rgb_image& image, int quality)
{
    return stbi_write_jpg(path.c_str(), image.width, image.height, 3, image.pixels.data(), quality) != 0;
}

bool write_png(const std::string& path, const rgba_image& image)
{
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

}  // namespace gen

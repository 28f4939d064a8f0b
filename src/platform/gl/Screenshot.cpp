/*
 * Copies the default framebuffer into an RGB image in memory, and moves such images to and from
 * PNG files through stb. Pixels are packed without row padding, width x 3 bytes a row. Only the
 * frame read needs a current GL context; the PNG functions touch no GL state.
 */
#include "platform/gl/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace sr::gl {

Image readFrame(int width, int height) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.rgb.resize(static_cast<size_t>(width) * height * 3);
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows are packed with no padding. At GL's default alignment of 4, a 5 pixel row would take 16
    // bytes instead of 15 and the read would run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, img.rgb.data());
    // GL counts rows from the bottom; a PNG from the top.
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> tmp(row);
    // Swaps row y with its mirror; with an odd height the middle row stays put.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = img.rgb.data() + y * row;
        uint8_t* b = img.rgb.data() + (height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return img;
}

bool writePng(const Image& image, const std::string& path, std::string* why) {
    if (image.width <= 0 || image.height <= 0 || image.rgb.size() < size_t(image.width) * image.height * 3) {
        if (why) *why = "there is no frame to save";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3)) {
        if (why) *why = "could not write " + path;
        return false;
    }
    return true;
}

bool readPng(const std::string& path, Image& out, std::string* why) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (!data) {
        if (why) *why = "could not read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    out.width = w;
    out.height = h;
    // stb converted to 3 channels, whatever count the file has.
    out.rgb.assign(data, data + static_cast<size_t>(w) * h * 3);
    stbi_image_free(data);
    return true;
}

}  // namespace sr::gl

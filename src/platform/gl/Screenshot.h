#pragma once
// Saving what the GL context has drawn, and reading a PNG back (image tests).
#include <cstdint>
#include <string>
#include <vector>

namespace sr::gl {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel
};

// Reads the frame just drawn in the default framebuffer (its back buffer, so
// call it before the swap) of a width x height drawable. Rows come top first,
// as an image is stored.
Image readFrame(int width, int height);

// Writes a PNG; false with `why` set to one sentence when it cannot.
bool writePng(const Image& image, const std::string& path, std::string* why);

// Reads a PNG (any channel count, turned into RGB); false with `why` set when it cannot.
bool readPng(const std::string& path, Image& out, std::string* why);

}  // namespace sr::gl

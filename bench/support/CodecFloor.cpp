/*
 * Times one round trip of a JPEG file through libjpeg: a decode of the whole file to packed RGB in
 * memory, then an encode of those pixels into a memory buffer that is thrown away. The clock
 * starts after the file has opened, so opening is not timed but closing is, and an unopenable file
 * returns -1.
 */
#include "bench/support/CodecFloor.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

double DecodeEncodeSeconds(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return -1;
    const auto start = std::chrono::steady_clock::now();
    // One error manager serves both the decompressor and the compressor; with the standard
    // handler, a libjpeg error ends the program rather than returning here.
    jpeg_error_mgr errors{};
    jpeg_decompress_struct in{};
    in.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&in);
    jpeg_stdio_src(&in, file);
    jpeg_read_header(&in, TRUE);
    // Set before jpeg_start_decompress so every source, greyscale included, comes out as three
    // bytes per pixel; a 6000-pixel-wide image gives a stride of 18000 bytes.
    in.out_color_space = JCS_RGB;
    jpeg_start_decompress(&in);
    const size_t stride = size_t(in.output_width) * 3;
    std::vector<unsigned char> pixels(stride * in.output_height);
    while (in.output_scanline < in.output_height)
    {
        JSAMPROW row = pixels.data() + stride * in.output_scanline;
        jpeg_read_scanlines(&in, &row, 1);
    }
    // Kept before the decompressor is destroyed, because the encoder below needs the size after
    // that struct is gone.
    const JDIMENSION width = in.output_width, height = in.output_height;
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);
    std::fclose(file);

    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;
    jpeg_compress_struct out{};
    out.err = jpeg_std_error(&errors);
    jpeg_create_compress(&out);
    jpeg_mem_dest(&out, &encoded, &encodedSize);
    out.image_width = width;
    out.image_height = height;
    out.input_components = 3;
    out.in_color_space = JCS_RGB;
    jpeg_set_defaults(&out);
    jpeg_set_quality(&out, 100, TRUE);
    // jpeg_set_defaults samples the first component 2 x 2; setting every factor to 1 keeps colour
    // at full resolution.
    for (int i = 0; i < out.num_components; ++i)
        out.comp_info[i].h_samp_factor = out.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&out, TRUE);
    while (out.next_scanline < height)
    {
        JSAMPROW row = pixels.data() + stride * out.next_scanline;
        jpeg_write_scanlines(&out, &row, 1);
    }
    jpeg_finish_compress(&out);
    jpeg_destroy_compress(&out);
    // The buffer jpeg_mem_dest allocated is freed unread: only the elapsed time is returned.
    std::free(encoded);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

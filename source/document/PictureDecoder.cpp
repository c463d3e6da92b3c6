/*
 * Identifies PNG, JPEG and GIF data from their leading bytes, reads picture dimensions straight
 * from the headers, and decodes into JUCE software images. readPictureSize parses headers by hand
 * without any decoder; decode sends each format to its own path: libpng's simplified reader,
 * libjpeg with setjmp-based error recovery, or JUCE's GIF reader. Every decoding path first checks
 * the dimensions against limits.maxPixels before allocating an image; requireComplete makes the
 * JPEG and GIF paths refuse data that ends early. Any failure yields a null juce::Image.
 */
#include "document/PictureDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstring>
#include <jpeglib.h>

#include <jerror.h>

#include <limits>

namespace korvana
{
namespace
{
bool startsWith(const juce::uint8* data, std::size_t size, const char* magic, std::size_t length)
{
    // Too-short data is rejected before memcmp reads it.
    return size >= length && std::memcmp(data, magic, length) == 0;
}

bool isPng(const juce::uint8* d, std::size_t n)
{
    return startsWith(d, n, "\x89PNG\r\n\x1a\n", 8);
}
bool isJpeg(const juce::uint8* d, std::size_t n)
{
    return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF;
}
bool isGif(const juce::uint8* d, std::size_t n)
{
    return startsWith(d, n, "GIF87a", 6) || startsWith(d, n, "GIF89a", 6);
}

int bigEndian16(const juce::uint8* p)
{
    return (p[0] << 8) | p[1];
}

std::int64_t bigEndian32(const juce::uint8* p)
{
    // Only the top byte is widened before shifting: shifted as an int, a byte of 0x80 or more
    // would overflow. Bytes FF FF FF FF give 4294967295, which readPngSize then refuses.
    return (std::int64_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool readPngSize(const juce::uint8* data, std::size_t size, int& width, int& height)
{
    // The 8-byte signature is followed by the first chunk's 4-byte length and its type at offset
    // 12, which must be IHDR; width and height are its first two 4-byte fields, at 16 and 20.
    if (!isPng(data, size) || size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const auto w = bigEndian32(data + 16);
    const auto h = bigEndian32(data + 20);
    // Values above INT_MAX are refused rather than wrapped into negative sizes.
    if (w > std::numeric_limits<int>::max() || h > std::numeric_limits<int>::max())
        return false;
    width = int(w);
    height = int(h);
    return true;
}

bool readJpegSize(const juce::uint8* data, std::size_t size, int& width, int& height)
{
    if (!isJpeg(data, size))
        return false;

    // Starts after the 2-byte start-of-image marker and walks one segment per loop.
    std::size_t pos = 2;
    while (pos + 1 < size)
    {
        if (data[pos] != 0xFF)
            return false;
        // Any run of 0xFF fill bytes before a marker code is skipped.
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            return false;
        const int marker = data[pos++];
        // 0x01 and 0xD0 to 0xD8 carry no length field, so the walk goes straight on to the next
        // marker.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // markers without a length
        if (marker == 0xD9 || marker == 0xDA || pos + 2 > size)
            return false; // image data before any frame header
        const int length = bigEndian16(data + pos);
        if (length < 2)
            return false;
        // The frame headers are 0xC0 to 0xCF minus 0xC4, 0xC8 and 0xCC, which are other segment
        // types in that range.
        const bool frameHeader =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader)
        {
            if (length < 7 || pos + 7 > size)
                return false;
            // After the length come one precision byte, then height and width. Bytes FF C0 00 11
            // 08 01 E0 02 80 give height 0x01E0 = 480 and width 0x0280 = 640.
            height = bigEndian16(data + pos + 3);
            width = bigEndian16(data + pos + 5);
            return true;
        }
        // The length counts its own two bytes, so this lands on the next marker.
        pos += std::size_t(length);
    }
    return false;
}

/** Where JUCE's decoder finds the first image descriptor (just after its ','), or 0. */
std::size_t findGifImageDescriptor(const juce::uint8* data, std::size_t size)
{
    if (!isGif(data, size) || size < 13)
        return 0;

    // 6 bytes of signature plus the 7-byte logical screen descriptor.
    std::size_t pos = 13;
    if ((data[10] & 0x80) != 0)
        pos += 3u * (2u << (data[10] & 7));
    while (pos < size)
    {
        const auto introducer = data[pos++];
        if (introducer == ';')
            return 0;
        if (introducer == '!')
        {
            ++pos; // extension label
            // An extension's data is a chain of length-prefixed blocks that ends with a
            // zero-length block; the ++pos below steps over that zero.
            while (pos < size && data[pos] != 0)
                pos += std::size_t(data[pos]) + 1;
            ++pos;
            continue;
        }
        if (introducer == ',')
            return pos + 9 <= size ? pos : 0;
    }
    return 0;
}

bool readGifSize(const juce::uint8* data, std::size_t size, int& width, int& height)
{
    // JUCE sizes its image from the first image descriptor.
    const auto pos = findGifImageDescriptor(data, size);
    if (pos == 0)
        return false;
    // GIF fields are little-endian: bytes 40 01 give a width of 320.
    width = data[pos + 4] | (data[pos + 5] << 8);
    height = data[pos + 6] | (data[pos + 7] << 8);
    return true;
}

/** Whether the first image's compressed data is all there: its chain of data blocks
    ends with the empty block before the bytes do. */
bool isGifImageComplete(const juce::uint8* data, std::size_t size)
{
    auto pos = findGifImageDescriptor(data, size);
    if (pos == 0)
        return false;
    // The flags byte ends the 9-byte descriptor; its bit 0x80 and low 3 bits describe a local
    // colour table in the same way as the global one.
    const auto flags = data[pos + 8];
    pos += 9;
    if ((flags & 0x80) != 0)
        pos += 3u * (2u << (flags & 7)); // local colour table
    ++pos;                               // LZW code size
    while (pos < size)
    {
        // A zero length byte is the terminator block, so the whole first image lies within the
        // data.
        if (data[pos] == 0)
            return true;
        pos += std::size_t(data[pos]) + 1;
    }
    return false;
}

//==============================================================================
// libjpeg reports fatal errors through error_exit, which must not return: it jumps back
// to the setjmp below. Nothing with a destructor lives in the functions that jump.
struct JpegErrorManager
{
    // Must stay the first member: libjpeg hands back only a pointer to it, which the handlers cast
    // to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool refuseTruncated = false;
};

void onJpegError(j_common_ptr info)
{
    // Unwinds to the setjmp of whichever read is running; the value 1 makes that setjmp take its
    // failure branch.
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void ignoreJpegMessage(j_common_ptr) {}

void onJpegMessage(j_common_ptr info, int level)
{
    // libjpeg pads data that ends early with grey and only warns about it.
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    // A negative level is a warning; only the end-of-data warning is turned into a failure, and
    // only when requireComplete was asked for.
    if (level < 0 && errors->refuseTruncated && errors->manager.msg_code == JWRN_JPEG_EOF)
        onJpegError(info);
}

void limitJpegScans(j_common_ptr info)
{
    // Thousands of tiny progressive scans cost time, not memory; real pictures use few.
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > 100)
        onJpegError(info);
}

/** Reads the header; false for anything libjpeg refuses. */
bool readJpegHeader(const juce::uint8* data, std::size_t size, int* width, int* height)
{
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    // Header reading installs no emit_message handler, so a truncated file still passes here; the
    // pixel pass decides whether that is acceptable.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    errors.manager.output_message = ignoreJpegMessage;

    // setjmp returns nonzero only when a handler jumped back; the decompressor is destroyed there,
    // since libjpeg's own cleanup is skipped by the jump.
    if (setjmp(errors.jump) != 0)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    *width = static_cast<int>(info.image_width);
    *height = static_cast<int>(info.image_height);
    jpeg_destroy_decompress(&info);
    return true;
}

/** Decodes into the lines of a 24-bit picture (JUCE's own byte order); false on any error. */
bool readJpegPixels(const juce::uint8* data, std::size_t size, juce::uint8* firstLine,
                    std::size_t lineStride, int width, int height, bool refuseTruncated)
{
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    jpeg_progress_mgr progress;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    errors.manager.output_message = ignoreJpegMessage;
    errors.manager.emit_message = onJpegMessage;
    errors.refuseTruncated = refuseTruncated;

    if (setjmp(errors.jump) != 0)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = limitJpegScans;
    info.progress = &progress;
    // Caps what libjpeg's memory manager may allocate for this decode at 48 MiB.
    info.mem->max_memory_to_use = 48L * 1024 * 1024;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
#if JUCE_MAC
    info.out_color_space = JCS_EXT_RGB;
#else
    info.out_color_space = JCS_EXT_BGR; // juce::PixelRGB is stored b, g, r
#endif
    jpeg_start_decompress(&info);
    // The image was sized from the first header pass; a mismatch, or output that is not three
    // components, would overrun or misfill its lines.
    if (int(info.output_width) != width || int(info.output_height) != height ||
        info.output_components != 3)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height)
    {
        // Each row is decoded straight into the image line at its stride.
        JSAMPROW row = firstLine + std::size_t(info.output_scanline) * lineStride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
} // namespace

bool PictureDecoder::readPictureSize(const void* data, std::size_t size, int& width, int& height)
{
    const auto* bytes = static_cast<const juce::uint8*>(data);
    // Each parser returns false unless its own signature matches, so the first format that parses
    // supplies the size.
    return readPngSize(bytes, size, width, height) || readJpegSize(bytes, size, width, height) ||
           readGifSize(bytes, size, width, height);
}

juce::Image PictureDecoder::decode(const void* data, std::size_t size, const PictureLimits& limits)
{
    const auto* bytes = static_cast<const juce::uint8*>(data);
    if (isPng(bytes, size))
        return decodePng(data, size, limits);
    if (isJpeg(bytes, size))
        return decodeJpeg(data, size, limits);
    if (isGif(bytes, size))
        return decodeGif(data, size, limits);
    return {};
}

juce::Image PictureDecoder::decodePng(const void* data, std::size_t size,
                                      const PictureLimits& limits)
{
    // libpng's simplified reader fails on data that ends early, so a PNG is always
    // complete.
    png_image png;
    // libpng's simplified API requires a zeroed png_image with only the version set before
    // begin_read.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, data, size) == 0)
        return {};
    if (!isAcceptableSize(png.width, png.height, limits.maxPixels))
    {
        png_image_free(&png);
        return {};
    }

#if JUCE_BIG_ENDIAN
    png.format = PNG_FORMAT_ARGB;
#else
    png.format = PNG_FORMAT_BGRA;       // juce::PixelARGB's byte order on little-endian machines
#endif
    const int width = int(png.width), height = int(png.height);
    juce::Image image(juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    {
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readWrite);
        // The rows must be laid out as plain 4-byte pixels for libpng to write straight into them.
        if (pixels.pixelStride != 4)
        {
            png_image_free(&png);
            return {};
        }
        if (png_image_finish_read(&png, nullptr, pixels.getLinePointer(0), pixels.lineStride,
                                  nullptr) == 0)
            return {}; // frees the png_image itself on failure

        // libpng delivers straight alpha, while JUCE ARGB images hold premultiplied pixels.
        for (int y = 0; y < height; ++y)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(pixels.getLinePointer(y));
            for (int x = 0; x < width; ++x)
                pixel[x].premultiply();
        }
    }
    return image;
}

juce::Image PictureDecoder::decodeJpeg(const void* data, std::size_t size,
                                       const PictureLimits& limits)
{
    const auto* bytes = static_cast<const juce::uint8*>(data);
    int width = 0, height = 0;
    // The header is parsed once here to check the limit before allocating, and again inside
    // readJpegPixels to decode.
    if (!readJpegHeader(bytes, size, &width, &height) ||
        !isAcceptableSize(width, height, limits.maxPixels))
        return {};

    juce::Image image(juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    {
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        // A pixel stride other than 3 would not match the packed rows libjpeg writes.
        if (pixels.pixelStride != 3 ||
            !readJpegPixels(bytes, size, pixels.getLinePointer(0), std::size_t(pixels.lineStride),
                            width, height, limits.requireComplete))
            return {};
    }
    return image;
}

juce::Image PictureDecoder::decodeGif(const void* data, std::size_t size,
                                      const PictureLimits& limits)
{
    const auto* bytes = static_cast<const juce::uint8*>(data);
    int width = 0, height = 0;
    if (!readGifSize(bytes, size, width, height) ||
        !isAcceptableSize(width, height, limits.maxPixels))
        return {};
    // JUCE leaves the rows it could not read transparent.
    if (limits.requireComplete && !isGifImageComplete(bytes, size))
        return {};

    // The stream reads the caller's bytes in place; nothing is copied.
    juce::MemoryInputStream stream(data, size, false);
    return juce::GIFImageFormat().decodeImage(stream);
}

} // namespace korvana

/*
 * Checks how background pictures are sized, prepared and read for a document. getStoredSize picks
 * the stored dimensions, and prepareForDocument scales a picture to them or refuses it. load reads
 * a file by its content and refuses anything that is not a whole picture, while loadForDocument
 * reads and then scales. withAnnouncedSize builds JPEGs whose frame header states a false size,
 * and the PictureDecoderLimits test pins the lenient default reading that documents keep beside
 * the strict limits.
 */
#include "DocumentTestDoubles.h"
#include "PictureFiles.h"

#include "document/PictureDecoder.h"
#include "editors/BackgroundPicture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace korvana
{
namespace
{
using test::DocumentTempFolder;

/** The same JPEG, its frame header claiming another size. */
juce::MemoryBlock withAnnouncedSize(juce::MemoryBlock jpeg, int width, int height)
{
    // Starts at 2 to step past the start-of-image marker; the bound i + 9 < size keeps bytes[i +
    // 8] inside the block.
    auto* bytes = static_cast<juce::uint8*>(jpeg.getData());
    for (size_t i = 2; i + 9 < jpeg.getSize(); ++i)
    {
        // ff c0 starts a baseline JPEG frame header: two length bytes and a precision byte follow,
        // then height and width, each big-endian, hence offsets 5 to 8.
        if (bytes[i] == 0xff && bytes[i + 1] == 0xc0)
        {
            bytes[i + 5] = juce::uint8(height >> 8);
            bytes[i + 6] = juce::uint8(height & 0xff);
            bytes[i + 7] = juce::uint8(width >> 8);
            bytes[i + 8] = juce::uint8(width & 0xff);
            return jpeg;
        }
    }
    // A JPEG without such a header would make the size cases below test nothing, so the test fails
    // here instead of silently returning the unchanged bytes.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

TEST(BackgroundPictureSize, CoversTheEditorWithOneSideExact)
{
    struct Case
    {
        int width, height, storedWidth, storedHeight;
    };
    // Traced example: for 3000 x 2000 the factor 1280/3000 beats 720/2000, so the width becomes
    // 1280 and the height 2000 * 1280 / 3000 = 853.3, truncated to 853; 800 x 200 takes 720/200 =
    // 3.6, giving 2880 x 720. Pictures with a side already at 1280 or 720 are expected unchanged.
    const Case cases[] = {
        {1280, 720, 1280, 720},                            // the editor's size
        {1280, 1024, 1280, 1024},                          // the width matches: kept
        {640, 720, 640, 720},                              // the height matches: kept
        {2560, 1440, 1280, 720},                           // twice the size
        {1000, 1000, 1280, 1280},                          // square, enlarged
        {1920, 1080, 1280, 720},  {3000, 2000, 1280, 853}, // the longer side truncated
        {800, 200, 2880, 720},    {1281, 721, 1280, 720},  {3, 7, 1280, 2986},
    };
    for (const auto& c : cases)
    {
        const auto size = BackgroundPicture::getStoredSize(c.width, c.height);
        EXPECT_EQ(size.x, c.storedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(size.y, c.storedHeight) << c.width << " x " << c.height;
    }
}

TEST(BackgroundPictureSize, PreparedPicturesHaveTheStoredSize)
{
    // Mixes a kept size, a shrink, an enlargement and a very wide picture, checking that the
    // scaled image really has the dimensions getStoredSize reports.
    for (const auto& [w, h] : {std::pair{1280, 1024}, {2560, 1440}, {1000, 1000}, {300, 90}})
    {
        const auto source = test::makeGradientPicture(w, h);
        const auto stored = BackgroundPicture::prepareForDocument(source);
        const auto expected = BackgroundPicture::getStoredSize(w, h);
        ASSERT_TRUE(stored.isValid());
        EXPECT_EQ(stored.getWidth(), expected.x);
        EXPECT_EQ(stored.getHeight(), expected.y);
    }
    // A picture that needs no scaling is the very same picture.
    const auto exact = test::makeGradientPicture(1280, 720);
    // Equal pixel-data pointers show that no scaled copy was made.
    EXPECT_EQ(BackgroundPicture::prepareForDocument(exact).getPixelData(), exact.getPixelData());
}

TEST(BackgroundPictureSize, APictureTooTallToBeReadBackIsRefused)
{
    // 1280 x 25600 would be stored, more than a document may hold and read again.
    EXPECT_FALSE(
        BackgroundPicture::prepareForDocument(test::makeGradientPicture(50, 1000)).isValid());
    EXPECT_FALSE(BackgroundPicture::prepareForDocument({}).isValid());
    // The tallest accepted one still fits.
    const auto tall = BackgroundPicture::getStoredSize(200, 1000);
    EXPECT_TRUE(PictureDecoder::isAcceptableSize(tall.x, tall.y));
    EXPECT_TRUE(
        BackgroundPicture::prepareForDocument(test::makeGradientPicture(200, 1000)).isValid());
}

// Writes byte blocks into a temporary folder; a failed write is reported, but the file is still
// returned.
class BackgroundPictureFile : public ::testing::Test
{
protected:
    juce::File write(const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto file = temp.file(name);
        EXPECT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
        return file;
    }

    DocumentTempFolder temp;
};

TEST_F(BackgroundPictureFile, ReadsPngJpegAndGifByTheirContent)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        int width, height;
    };
    // The last case gives a PNG a .jpg name, so a pass shows that the format comes from the bytes,
    // not the extension.
    const Case cases[] = {
        {"a.png", test::makePng(320, 200), 320, 200},
        {"b.jpg", test::makeJpeg(640, 360), 640, 360},
        {"c.gif", test::makeGif(150, 90), 150, 90},
        {"png-named.jpg", test::makePng(64, 48), 64, 48},
    };
    for (const auto& c : cases)
    {
        const auto picture = BackgroundPicture::load(write(c.name, c.bytes));
        ASSERT_TRUE(picture.isValid()) << c.name;
        EXPECT_EQ(picture.getWidth(), c.width) << c.name;
        EXPECT_EQ(picture.getHeight(), c.height) << c.name;
    }

    // The GIF's pixels are the ones written, down to its last row.
    const auto gif = BackgroundPicture::load(temp.file("c.gif"));
    EXPECT_EQ(gif.getPixelAt(0, 0).getRed(), 0);
    // With the pattern expected here, the last pixel's red is ((149 + 89) % 128) * 2 = 220, so a
    // dropped final row would show.
    EXPECT_EQ(gif.getPixelAt(149, 89).getRed(), ((149 + 89) % 128) * 2);
}

TEST_F(BackgroundPictureFile, APhotoLargerThanADocumentHoldsIsReadAndScaledDown)
{
    const auto file = write("photo.jpg", test::makeJpeg(4000, 2250));
    // 9,000,000 pixels exceeds the document limit, so a pass proves loadForDocument reads beyond
    // it, then scales by 0.32 on both sides to 1280 x 720.
    ASSERT_GT(4000 * 2250, PictureDecoder::maxPixels);
    const auto stored = BackgroundPicture::loadForDocument(file);
    ASSERT_TRUE(stored.isValid());
    EXPECT_EQ(stored.getWidth(), 1280);
    EXPECT_EQ(stored.getHeight(), 720);
}

TEST_F(BackgroundPictureFile, AnythingButAWholePictureIsRefused)
{
    const auto png = test::makePng(320, 200);
    const auto jpeg = test::makeJpeg(320, 200);
    const auto gif = test::makeGif(320, 200);

    // The last two cases keep a valid JPEG body and change only the size its header announces.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        {"text.png", juce::MemoryBlock("just some text\n", 15)},
        {"empty.png", juce::MemoryBlock()},
        {"half.png", test::truncated(png)},
        {"half.jpg", test::truncated(jpeg)},
        {"half.gif", test::truncated(gif)},
        {"huge.jpg", withAnnouncedSize(jpeg, 9000, 9000)},
        {"wide.jpg", withAnnouncedSize(jpeg, 65000, 800)},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(BackgroundPicture::load(write(name, bytes)).isValid()) << name;

    // A folder, a file that does not exist and a default File must each give an invalid picture.
    EXPECT_FALSE(BackgroundPicture::load(temp.folder).isValid());
    EXPECT_FALSE(BackgroundPicture::load(temp.file("missing.png")).isValid());
    EXPECT_FALSE(BackgroundPicture::load({}).isValid());

    // A pipe is not read (reading it would wait for a writer for ever).
    const auto pipe = temp.file("pipe.png");
    // mkfifo makes a named pipe with owner-only read and write; ASSERT stops the test if it cannot
    // be made.
    ASSERT_EQ(::mkfifo(pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE(BackgroundPicture::load(pipe).isValid());
}

TEST(PictureDecoderLimits, DocumentsStillAcceptWhatTheyAcceptedBefore)
{
    // Documents keep the lenient reading: a cut JPEG still gives a picture there,
    // and the pixel limit stays the document's own.
    const auto jpeg = test::truncated(test::makeJpeg(320, 200));
    EXPECT_TRUE(PictureDecoder::decode(jpeg.getData(), jpeg.getSize()).isValid());
    // requireComplete switches on the strict reading, which refuses the same cut JPEG.
    PictureLimits strict;
    strict.requireComplete = true;
    EXPECT_FALSE(PictureDecoder::decode(jpeg.getData(), jpeg.getSize(), strict).isValid());

    const auto whole = test::makeJpeg(320, 200);
    PictureLimits limit;
    // maxPixels is inclusive: exactly 320 * 200 passes, and one pixel fewer refuses the picture.
    limit.maxPixels = 320 * 200;
    EXPECT_TRUE(PictureDecoder::decode(whole.getData(), whole.getSize(), limit).isValid());
    limit.maxPixels = 320 * 200 - 1;
    EXPECT_FALSE(PictureDecoder::decode(whole.getData(), whole.getSize(), limit).isValid());
}

} // namespace
} // namespace korvana
